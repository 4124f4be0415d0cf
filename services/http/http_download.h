// Downloading an address into a file, for the ad and keyword files and
// torrent links.
#pragma once

#include "platform/http/http_message.h"

#include <string>

namespace vexo {

// False at once for an empty URL; false when the GET fails (as
// HttpGetToMemory). An empty body gives true and touches no file. Otherwise
// the file is created or truncated and the whole body written; if it cannot
// be created, or any write fails (a full disk), the result is false and no
// partial file is left behind.
bool HttpDownloadToFile(const std::wstring& url, const std::wstring& path,
                        DWORD timeoutMs = kHttpTimeoutMs);

}  // namespace vexo
