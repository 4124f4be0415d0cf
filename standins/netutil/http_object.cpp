/*
 * Runs one HTTP GET at a time on a worker thread and keeps its answer for the caller. Request
 * checks the record and starts the worker, WaitResult joins it and judges the status, and only
 * then do GetBodyLength and ReadBody give anything out. response_ has no lock: the join is what
 * hands it from the worker to the caller.
 */
#include "standins/netutil/http_object.h"

#include "platform/text.h"
#include "standins/net/http_url.h"

#include <algorithm>
#include <cstring>

namespace vexo::netutil {

namespace {
constexpr size_t kMaxBodyBytes = 16u << 20;
constexpr int kMaxRedirects = 5;
constexpr DWORD kDefaultTimeoutMs = 10000;
}  // namespace

HttpObject::~HttpObject() {
    // The flag must be set before the join, or the destructor would sit out the request's full
    // time-out.
    cancel_ = true;
    worker_.Join();
}

int HttpObject::Request(const HttpRequestRecord* request) {
    try {
        if (!request || request->size < sizeof(HttpRequestRecord) || !request->url ||
            request->method != kHttpMethodGet)
            return kHttpBadRequest;
        if (worker_.Running() && ::WaitForSingleObject(worker_.handle(), 0) == WAIT_TIMEOUT)
            return kHttpBusy;
        // The old worker has ended by now; joining it comes before response_ is reset for the new
        // one.
        worker_.Join();

        net::HttpGetOptions options;
        options.url = ToBytes(request->url, CP_UTF8);
        net::HttpUrl parsed;
        if (!net::ParseHttpUrl(options.url, &parsed) || !net::IsLoopbackHost(parsed.host))
            return kHttpBadRequest;
        DWORD timeout = request->timeoutMs ? request->timeoutMs : kDefaultTimeoutMs;
        options.totalTimeoutMs = timeout;
        options.idleTimeoutMs = timeout;
        options.connectTimeoutMs = timeout;
        options.maxBodyBytes = kMaxBodyBytes;
        options.maxRedirects = (request->flags & kHttpFlagFollowRedirects) ? kMaxRedirects : 0;
        options.noCache = (request->flags & kHttpFlagNoCache) != 0;
        options.cancel = [this] { return cancel_.load(); };

        response_ = net::HttpResponse();
        requested_ = true;
        waited_ = false;
        // The options are captured by copy because the worker outlives this call; the object
        // itself stays valid since its destructor joins.
        bool started = worker_.Start([this, options]() -> DWORD {
            try {
                response_ = net::HttpGet(options);
            } catch (...) {
                // An exception must not leave the thread, so it is turned into a failed response
                // that WaitResult reports as kHttpFailed.
                response_ = net::HttpResponse();
                response_.failure = net::HttpFailure::TooLarge;
            }
            return 0;
        });
        if (!started) {
            requested_ = false;
            return kHttpBadRequest;
        }
        return 0;
    } catch (...) {
        return kHttpBadRequest;
    }
}

int HttpObject::WaitResult() {
    if (!requested_) return kHttpNoRequest;
    worker_.Join();
    waited_ = true;
    // A completed 204 gives 0, while a completed 304 or 404 gives kHttpFailed; the body stays
    // readable either way.
    bool ok = response_.completed() && response_.status >= 200 && response_.status < 300;
    return ok ? 0 : kHttpFailed;
}

int HttpObject::GetBodyLength() {
    if (!waited_) return 0;
    return static_cast<int>(response_.body.size());
}

int HttpObject::ReadBody(char* buffer, int length) {
    if (!waited_ || !buffer || length <= 0) return 0;
    // Copies from the start on each call and adds no terminator: a 4-byte body read into a buffer
    // of 10 returns 4.
    size_t n = std::min(static_cast<size_t>(length), response_.body.size());
    std::memcpy(buffer, response_.body.data(), n);
    return static_cast<int>(n);
}

}  // namespace vexo::netutil
