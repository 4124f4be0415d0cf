// What one HTTP exchange is made of: the request a caller asks for, the
// response it gets back, and the ways an exchange can fail.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace vexo {

constexpr DWORD kHttpTimeoutMs = 10000;
// Nothing the player fetches comes near this; a bigger body is a fault or a
// hostile server, and would exhaust a 32-bit process before it ended.
constexpr size_t kHttpMaxBodyBytes = 64u << 20;
constexpr int kHttpMaxRedirects = 10;
// The whole program speaks with one User-Agent.
constexpr char kHttpUserAgent[] = "Sorvin/5.0";

enum class HttpError {
    kNone,
    kBadUrl,            // not a usable http:// address, or a header that would split the request
    kConnect,           // name lookup or connection refused or failed
    kSend,
    kReceive,           // the connection failed or ended before the response was complete
    kTimeout,
    kCancelled,
    kProtocol,          // the answer is not HTTP/1.x as this client reads it
    kTooLarge,          // the body is bigger than the request allows
    kCompressed,        // a gzip body: this client has no inflater
    kTooManyRedirects,
};

struct HttpRequest {
    std::string method = "GET";
    std::string body;                       // Content-Length goes out when not empty
    std::string contentType;                // no Content-Type line when empty
    std::vector<std::string> extraHeaders;  // whole lines, without CR LF
    DWORD timeoutMs = kHttpTimeoutMs;       // each connect, send block and read; INFINITE: none
    size_t maxBodyBytes = kHttpMaxBodyBytes;
    int maxRedirects = kHttpMaxRedirects;
    // A manual-reset event owned by the caller; once signalled, every wait of
    // the exchange ends and it fails with kCancelled. Null: no cancelling.
    HANDLE cancel = nullptr;
    bool keepBody = true;                   // false: read to the end, keep nothing
};

struct HttpResponse {
    int status = -1;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;
    size_t bodyLength = 0;  // bytes of body received, also when they were not kept

    // The values of every header line of that name (any case), joined with
    // ", "; empty when there is none.
    std::string Header(const std::string& name) const;
};

}  // namespace vexo
