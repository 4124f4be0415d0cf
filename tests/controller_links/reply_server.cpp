/*
 * Answers loopback HTTP requests with one fixed reply and records the target of each. The
 * constructor binds and listens before starting the thread, so clients can connect once the port
 * is known. The thread takes one connection at a time until the destructor sets stop_ and joins
 * it. The recorded targets are shared with the test's thread under lock_.
 */
#include "tests/controller_links/reply_server.h"

#include "platform/text.h"

namespace vexo::test {

namespace {

// Bounds that keep a broken client from hanging a test.
constexpr long kPollMicroseconds = 50000;
constexpr int kReadSeconds = 10;

// False on a timeout and on an error alike. A connection closed by the peer counts as readable,
// and recv then returns 0.
bool Readable(SOCKET s, long seconds, long microseconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit{seconds, microseconds};
    return ::select(0, &set, nullptr, nullptr, &limit) == 1;
}

// The port is left at 0, so the system picks a free one and getsockname tells which. On failure
// *port is untouched.
UniqueSocket BoundLoopback(unsigned short* port) {
    UniqueSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (!s || ::bind(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return UniqueSocket();
    *port = ntohs(address.sin_port);
    return s;
}

const char* Reason(int status) { return status == 200 ? "OK" : "Status"; }

}  // namespace

ReplyServer::ReplyServer(int status, std::string body) : status_(status), body_(std::move(body)) {
    if (!EnsureWinsock()) return;
    unsigned short port = 0;
    listener_ = BoundLoopback(&port);
    if (!listener_ || ::listen(listener_.get(), SOMAXCONN) != 0) return;
    if (thread_.Start([this] { return Serve(); })) port_ = port;
}

ReplyServer::~ReplyServer() {
    // An idle thread sees this after one poll at the latest, about 50 ms.
    stop_ = true;
    thread_.Join();
}

std::wstring ReplyServer::Host() const {
    return FormatW(L"127.0.0.1:%u", static_cast<unsigned>(port_));
}

std::wstring ReplyServer::Url(const std::wstring& target) const {
    return L"http://" + Host() + target;
}

std::vector<std::string> ReplyServer::Targets() const {
    std::lock_guard<std::mutex> hold(lock_);
    return targets_;
}

DWORD ReplyServer::Serve() {
    while (!stop_) {
        if (!Readable(listener_.get(), 0, kPollMicroseconds)) continue;
        UniqueSocket connection(::accept(listener_.get(), nullptr, nullptr));
        if (connection) Answer(connection.get());
    }
    return 0;
}

void ReplyServer::Answer(SOCKET connection) {
    std::string head;
    char block[4096];
    while (head.find("\r\n\r\n") == std::string::npos && Readable(connection, kReadSeconds, 0)) {
        const int got = ::recv(connection, block, sizeof block, 0);
        if (got <= 0) return;
        head.append(block, static_cast<size_t>(got));
    }
    // "GET <target> HTTP/1.1"
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    if (end == std::string::npos) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // "GET /p HTTP/1.1" has blanks at 3 and 6, giving "/p". Stored before the reply goes out,
        // so a client with its answer finds it listed.
        targets_.push_back(head.substr(start + 1, end - start - 1));
    }
    // The body is appended outside the format because scrambled bytes may include zeros.
    const std::string answer = FormatA("HTTP/1.1 %d %s\r\nContent-Length: %u\r\nConnection: close\r\n\r\n",
                                       status_, Reason(status_),
                                       static_cast<unsigned>(body_.size())) +
                               body_;
    ::send(connection, answer.data(), static_cast<int>(answer.size()), 0);
    ::shutdown(connection, SD_SEND);
}

unsigned short UnusedLoopbackPort() {
    if (!EnsureWinsock()) return 0;
    unsigned short port = 0;
    // The returned socket is dropped at once, which frees the port again; on failure port stays 0.
    BoundLoopback(&port);
    return port;
}

}  // namespace vexo::test
