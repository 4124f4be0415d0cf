// Our HTTP/1.1 client: one connection per request, redirects followed, chunks
// decoded, gzip refused, every wait bounded by a time-out and a cancel event.
#pragma once

#include "platform/http/http_message.h"

#include <string>

namespace vexo {

// Sends `request` to `url` (text in the thread's ANSI code page) and reads
// the answer into `response`. kNone means a complete response of any status
// arrived; `response` then holds the last hop of a redirect chain. After a
// failure `response->status` is that of the last head read, or -1.
HttpError HttpSend(const std::wstring& url, const HttpRequest& request, HttpResponse* response);

}  // namespace vexo
