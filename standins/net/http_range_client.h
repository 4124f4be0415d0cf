// Our small HTTP/1.1 client over Winsock: one GET per connection, with an
// optional byte range, bounded waits, a body size limit and a cancel check.
// Only loopback hosts are ever contacted.
#pragma once

#include "standins/net/wire_socket.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vexo::net {

struct HttpGetOptions {
    std::string url;
    long long rangeFirst = -1;  // inclusive byte range; rangeFirst < 0: whole body
    long long rangeLast = -1;
    DWORD connectTimeoutMs = 5000;
    DWORD idleTimeoutMs = 10000;   // no byte for this long: the peer stalls
    DWORD totalTimeoutMs = 60000;  // the whole request, redirections included
    size_t maxBodyBytes = 16u << 20;
    int maxRedirects = 0;
    bool noCache = false;
    CancelCheck cancel;                       // may be empty
    std::function<void(size_t)> onBodyBytes;  // body bytes as they arrive; may be empty
};

enum class HttpFailure {
    None,
    BadAddress,   // not an http:// address
    NotLoopback,  // a host other than this machine
    Connect,
    Send,
    TimedOut,     // the whole-request limit passed
    Stalled,      // the idle limit passed
    Dropped,      // the connection closed before the body was complete
    BadResponse,  // not HTTP, or a malformed frame
    TooLarge,     // more body than maxBodyBytes
    Cancelled,
    TooManyRedirects,
};
const char* HttpFailureName(HttpFailure failure);

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;
    std::string finalUrl;  // after redirections

    bool completed() const { return failure == HttpFailure::None; }
    // The first header of that name (any case), or null.
    const std::string* Header(const char* name) const;
};

HttpResponse HttpGet(const HttpGetOptions& options);

// "bytes first-last/total" of a 206 answer; total -1 for "*". False when
// malformed.
bool ParseContentRange(const std::string& value, long long* first, long long* last,
                       long long* total);

}  // namespace vexo::net
