/*
 * Fetches an http address with GET, one fresh connection per hop, and follows redirects up to a
 * limit. HttpGet checks each address and calls Exchange, which connects, sends the request and
 * reads the answer through a Reader: first the head, then a body framed by chunks, by length or by
 * the close. The total time limit runs from a single start tick across all hops, while the idle
 * limit applies to each wait. Failures are returned in the response, which may then still hold a
 * status and part of a body.
 */
#include "standins/net/http_range_client.h"

#include "standins/net/http_url.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vexo::net {

namespace {

// Together these bound the memory a server can take up with a head that does not end.
constexpr size_t kMaxHeadBytes = 64 * 1024;
constexpr size_t kMaxLineBytes = 8 * 1024;

bool SameName(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Accepts digits only, without a sign or spaces. Eighteen digits are the most taken, so the value
// cannot overflow a long long.
bool ParseDecimal(const std::string& text, long long* out) {
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// Buffered reads from one connection under the request's three limits.
class Reader {
public:
    // Keeps a reference to options, which must outlive the reader. The head and body of one answer
    // must go through the same Reader, because a read for the head may already have brought body
    // bytes into buffer_.
    Reader(SOCKET s, const HttpGetOptions& options, DWORD start)
        : s_(s), options_(options), start_(start) {}

    HttpFailure failure() const { return failure_; }

    // One line without its CR LF; false on failure (failure() says which).
    bool Line(std::string* line) {
        line->clear();
        for (;;) {
            size_t lf = buffer_.find('\n', pos_);
            if (lf != std::string::npos) {
                line->assign(buffer_, pos_, lf - pos_);
                pos_ = lf + 1;
                if (!line->empty() && line->back() == '\r') line->pop_back();
                return true;
            }
            // Checked only while no line end is in the buffer, so it stops the buffer from growing
            // without one.
            if (buffer_.size() - pos_ > kMaxLineBytes) return Fail(HttpFailure::BadResponse);
            if (!Fill()) return Fail(closed_ ? HttpFailure::Dropped : failure_);
        }
    }

    // Exactly n bytes appended to out (counted as body bytes).
    bool Bytes(size_t n, std::string* out) {
        while (n > 0) {
            if (pos_ == buffer_.size() && !Fill())
                return Fail(closed_ ? HttpFailure::Dropped : failure_);
            size_t take = std::min(n, buffer_.size() - pos_);
            out->append(buffer_, pos_, take);
            // Reports bytes as they are taken, not when the body is complete, so bytes of an
            // answer that fails later have been counted too.
            if (options_.onBodyBytes) options_.onBodyBytes(take);
            pos_ += take;
            n -= take;
        }
        return true;
    }

    // Everything up to the peer's close, at most limit bytes.
    bool ToClose(size_t limit, std::string* out) {
        for (;;) {
            if (pos_ < buffer_.size()) {
                size_t take = buffer_.size() - pos_;
                // Checked before the append, so out does not grow past limit.
                if (out->size() + take > limit) return Fail(HttpFailure::TooLarge);
                out->append(buffer_, pos_, take);
                if (options_.onBodyBytes) options_.onBodyBytes(take);
                pos_ = buffer_.size();
            }
            // Without a length or chunks the close marks the end of the body, so here it is a
            // success, where Line and Bytes report Dropped.
            if (!Fill()) return closed_ ? true : Fail(failure_);
        }
    }

private:
    bool Fail(HttpFailure f) {
        // The first failure is kept: a caller further up may pass a more general one afterwards,
        // and that must not hide the cause.
        if (failure_ == HttpFailure::None) failure_ = f;
        return false;
    }

    // Reads more bytes; false at the close (closed_) or on a failure.
    bool Fill() {
        if (closed_) return false;
        // The buffer is emptied only when all of it has been consumed. Line can call this with
        // part of a line still waiting, which has to stay in place.
        if (pos_ > 0 && pos_ == buffer_.size()) {
            buffer_.clear();
            pos_ = 0;
        }
        // Unsigned subtraction gives the right span even when the tick count wraps past zero in
        // between.
        DWORD spent = ::GetTickCount() - start_;
        if (spent >= options_.totalTimeoutMs) return Fail(HttpFailure::TimedOut);
        DWORD left = options_.totalTimeoutMs - spent;
        // The wait ends at whichever limit comes first, and this remembers which one it was. With
        // an idle limit of 5000 and 3000 ms left in total, the wait lasts 3000 ms and its end
        // counts as TimedOut, not Stalled.
        bool idleBound = options_.idleTimeoutMs <= left;
        WaitResult w =
            WaitSocket(s_, false, idleBound ? options_.idleTimeoutMs : left, options_.cancel);
        switch (w) {
            case WaitResult::Ready:
                break;
            case WaitResult::TimedOut:
                return Fail(idleBound ? HttpFailure::Stalled : HttpFailure::TimedOut);
            case WaitResult::Cancelled:
                return Fail(HttpFailure::Cancelled);
            case WaitResult::Failed:
                closed_ = true;
                return false;
        }
        char block[16384];
        int got = ::recv(s_, block, sizeof block, 0);
        // The peer's close and a recv error both set closed_ without a failure, so that the caller
        // decides what the end of the data means.
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(block, static_cast<size_t>(got));
        return true;
    }

    SOCKET s_;
    const HttpGetOptions& options_;
    DWORD start_;
    std::string buffer_;
    size_t pos_ = 0;
    bool closed_ = false;
    HttpFailure failure_ = HttpFailure::None;
};

std::string RequestText(const HttpUrl& url, const HttpGetOptions& options) {
    std::string text = "GET " + url.target + " HTTP/1.1\r\nHost: " + url.host;
    if (url.port != 80) text += ":" + std::to_string(url.port);
    // "Connection: close" asks the server to close after its answer, which fits a connection used
    // for one exchange and lets ToClose find its end.
    text += "\r\nUser-Agent: VexoStandin/1.0\r\nAccept: */*\r\nConnection: close\r\n";
    // A negative rangeFirst means no range, and a negative rangeLast leaves it open: 500 and -1
    // give "bytes=500-", 0 and 99 give "bytes=0-99" with both ends included.
    if (options.rangeFirst >= 0) {
        text += "Range: bytes=" + std::to_string(options.rangeFirst) + "-";
        if (options.rangeLast >= 0) text += std::to_string(options.rangeLast);
        text += "\r\n";
    }
    if (options.noCache) text += "Cache-Control: no-cache\r\nPragma: no-cache\r\n";
    return text + "\r\n";
}

bool ReadHead(Reader& reader, HttpResponse* response) {
    std::string line;
    size_t headBytes = 0;
    do {  // a 100 Continue head may come first
        // Headers of an interim 100 answer must not mix with those of the final one.
        response->headers.clear();
        if (!reader.Line(&line)) return false;
        if (line.compare(0, 5, "HTTP/") != 0) return false;
        size_t space = line.find(' ');
        // Three characters must follow the space: "HTTP/1.1 200" has its space at 8 and is just
        // long enough with 12.
        if (space == std::string::npos || line.size() < space + 4) return false;
        long long status = 0;
        if (!ParseDecimal(line.substr(space + 1, 3), &status)) return false;
        response->status = static_cast<int>(status);
        for (;;) {
            if (!reader.Line(&line)) return false;
            // Adds 2 for the line end that Line removed. The count runs on across interim heads,
            // so a row of them shares one limit.
            headBytes += line.size() + 2;
            if (headBytes > kMaxHeadBytes) return false;
            if (line.empty()) break;
            size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) return false;
            response->headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
    } while (response->status == 100);
    return true;
}

// Reads chunks until one of size 0. Each is a hexadecimal size line, that many bytes and an empty
// line: "1a" announces 26 bytes. Anything after a semicolon in the size line is ignored.
bool ReadChunked(Reader& reader, size_t limit, std::string* body) {
    std::string line;
    for (;;) {
        if (!reader.Line(&line)) return false;
        std::string size = Trim(line.substr(0, line.find(';')));
        // Eight hexadecimal digits are the most that fit the 32-bit unsigned long of Windows.
        if (size.empty() || size.size() > 8) return false;
        char* end = nullptr;
        unsigned long n = std::strtoul(size.c_str(), &end, 16);
        if (*end != '\0') return false;
        if (n == 0) break;
        if (body->size() + n > limit) return false;
        if (!reader.Bytes(n, body)) return false;
        if (!reader.Line(&line) || !line.empty()) return false;
    }
    // The trailer must be read to its empty line for the body to count as complete; its fields are
    // dropped.
    do {  // trailer lines up to the empty one
        if (!reader.Line(&line)) return false;
    } while (!line.empty());
    return true;
}

// One exchange on one connection; no redirection handling.
HttpResponse Exchange(const HttpUrl& url, const HttpGetOptions& options, DWORD start) {
    HttpResponse response;
    DWORD spent = ::GetTickCount() - start;
    if (spent >= options.totalTimeoutMs) {
        response.failure = HttpFailure::TimedOut;
        return response;
    }
    // The check above keeps this subtraction from going below zero. Connecting may not use more
    // than what is left of the total time.
    DWORD connectLimit = std::min(options.connectTimeoutMs, options.totalTimeoutMs - spent);
    OwnedSocket s = ConnectLoopback(url.host, url.port, connectLimit, options.cancel);
    if (!s) {
        // An empty socket does not tell why it is empty, so the cancel callback is asked again to
        // tell a cancelled attempt from a failed one.
        response.failure =
            options.cancel && options.cancel() ? HttpFailure::Cancelled : HttpFailure::Connect;
        return response;
    }
    if (!SendAll(s.get(), RequestText(url, options), options.idleTimeoutMs, options.cancel)) {
        response.failure = HttpFailure::Send;
        return response;
    }
    Reader reader(s.get(), options, start);
    // The reader's own failure is more exact and wins; the fallback serves for malformed content,
    // where the reading itself went well.
    auto failWith = [&](HttpFailure fallback) {
        response.failure = reader.failure() != HttpFailure::None ? reader.failure() : fallback;
        return response;
    };
    if (!ReadHead(reader, &response)) return failWith(HttpFailure::BadResponse);

    // These answers have no body, so waiting for one could last until the close or a timeout.
    if (response.status == 204 || response.status == 304) return response;
    const std::string* encoding = response.Header("Transfer-Encoding");
    const std::string* length = response.Header("Content-Length");
    // The transfer encoding is looked at before the length because it decides the framing when
    // both are present. Any value but "identity" is read as chunked.
    if (encoding && !SameName(*encoding, "identity")) {
        if (!ReadChunked(reader, options.maxBodyBytes, &response.body))
            return failWith(response.body.size() >= options.maxBodyBytes
                                ? HttpFailure::TooLarge
                                : HttpFailure::BadResponse);
    } else if (length) {
        long long n = 0;
        if (!ParseDecimal(*length, &n)) return failWith(HttpFailure::BadResponse);
        // Refused before memory is reserved, so a large announced length costs nothing.
        if (static_cast<unsigned long long>(n) > options.maxBodyBytes)
            return failWith(HttpFailure::TooLarge);
        response.body.reserve(static_cast<size_t>(n));
        if (!reader.Bytes(static_cast<size_t>(n), &response.body))
            return failWith(HttpFailure::Dropped);
    } else if (!reader.ToClose(options.maxBodyBytes, &response.body)) {
        return failWith(HttpFailure::Dropped);
    }
    return response;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

const char* HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::BadAddress:
            return "bad-address";
        case HttpFailure::NotLoopback:
            return "not-loopback";
        case HttpFailure::Connect:
            return "connect";
        case HttpFailure::Send:
            return "send";
        case HttpFailure::TimedOut:
            return "timed-out";
        case HttpFailure::Stalled:
            return "stalled";
        case HttpFailure::Dropped:
            return "dropped";
        case HttpFailure::BadResponse:
            return "bad-response";
        case HttpFailure::TooLarge:
            return "too-large";
        case HttpFailure::Cancelled:
            return "cancelled";
        case HttpFailure::TooManyRedirects:
            return "too-many-redirects";
    }
    return "unknown";
}

// Returns the first header of that name, ignoring case. The pointer refers into headers and lasts
// only as long as they do.
const std::string* HttpResponse::Header(const char* name) const {
    for (const auto& h : headers)
        if (SameName(h.first, name)) return &h.second;
    return nullptr;
}

HttpResponse HttpGet(const HttpGetOptions& options) {
    DWORD start = ::GetTickCount();
    std::string address = options.url;
    for (int hop = 0;; ++hop) {
        HttpResponse response;
        HttpUrl url;
        if (!ParseHttpUrl(address, &url)) {
            response.failure = HttpFailure::BadAddress;
            return response;
        }
        // Checked on every hop, so a redirect cannot lead to a host that the first address could
        // not name.
        if (!IsLoopbackHost(url.host)) {
            response.failure = HttpFailure::NotLoopback;
            return response;
        }
        response = Exchange(url, options, start);
        response.finalUrl = address;
        // With maxRedirects at 0 or less a redirect answer is handed back as it is, and the caller
        // sees its status and headers.
        if (!response.completed() || !IsRedirect(response.status) || options.maxRedirects <= 0)
            return response;
        const std::string* location = response.Header("Location");
        std::string next = location ? ResolveLocation(url, *location) : std::string();
        // A redirect without a usable Location is returned as an ordinary answer, not as a
        // failure.
        if (next.empty()) return response;
        // With a limit of 2, the redirects answered at hops 0 and 1 are followed and one at hop 2
        // fails.
        if (hop >= options.maxRedirects) {
            response.failure = HttpFailure::TooManyRedirects;
            return response;
        }
        address = next;
    }
}

bool ParseContentRange(const std::string& value, long long* first, long long* last,
                       long long* total) {
    std::string v = Trim(value);
    if (v.compare(0, 6, "bytes ") != 0) return false;
    size_t dash = v.find('-', 6);
    size_t slash = v.find('/', 6);
    if (dash == std::string::npos || slash == std::string::npos || dash > slash) return false;
    long long a = 0, b = 0, t = -1;
    if (!ParseDecimal(Trim(v.substr(6, dash - 6)), &a) ||
        !ParseDecimal(Trim(v.substr(dash + 1, slash - dash - 1)), &b) || b < a)
        return false;
    std::string totalText = Trim(v.substr(slash + 1));
    // last is the position of a byte inside the content, so a total must be greater than it.
    if (totalText != "*" && (!ParseDecimal(totalText, &t) || t <= b)) return false;
    *first = a;
    *last = b;
    *total = t;
    return true;
}

}  // namespace vexo::net
