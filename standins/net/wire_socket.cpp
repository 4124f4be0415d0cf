/*
 * Bounded, cancellable socket waits on top of Winsock, used to connect to this machine and to
 * send. ConnectLoopback and SendAll both go through WaitSocket, which cuts a long wait into short
 * selects so that the cancel check is asked in between. Winsock must already be started, which
 * WinsockScope does for as long as it lives.
 */
#include "standins/net/wire_socket.h"

#include <algorithm>
#include <cstdlib>

namespace vexo::net {

namespace {
constexpr DWORD kCancelPollMs = 50;
}

WinsockScope::WinsockScope() {
    WSADATA data;
    ok_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockScope::~WinsockScope() {
    // Only a successful start may be paired with a cleanup.
    if (ok_) ::WSACleanup();
}

WaitResult WaitSocket(SOCKET s, bool forWrite, DWORD timeoutMs, const CancelCheck& cancel) {
    DWORD start = ::GetTickCount();
    for (;;) {
        // Cancel is asked before the time limit, so it wins when both apply. A limit of 0 returns
        // TimedOut without looking at the socket.
        if (cancel && cancel()) return WaitResult::Cancelled;
        DWORD spent = ::GetTickCount() - start;
        if (spent >= timeoutMs) return WaitResult::TimedOut;
        DWORD slice = std::min<DWORD>(kCancelPollMs, timeoutMs - spent);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        // Winsock reports a failed non-blocking connect in the exception set, not the write set;
        // without it a refused connection would look like a time-out.
        fd_set errors;
        FD_ZERO(&errors);
        FD_SET(s, &errors);
        // A slice is at most 50 ms, or 50000 microseconds, so the seconds field can stay 0.
        timeval limit{0, static_cast<long>(slice * 1000)};
        int n = forWrite ? ::select(0, nullptr, &set, &errors, &limit)
                         : ::select(0, &set, nullptr, &errors, &limit);
        if (n < 0) return WaitResult::Failed;
        if (n > 0) return FD_ISSET(s, &errors) ? WaitResult::Failed : WaitResult::Ready;
    }
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

OwnedSocket ConnectLoopback(const std::string& host, unsigned short port, DWORD timeoutMs,
                            const CancelCheck& cancel) {
    if (!IsLoopbackHost(host) || port == 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (host == "localhost")
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else
        ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);

    OwnedSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!s) return {};
    // Connect without blocking so the time-out and the cancel apply, then go
    // back to blocking mode for the waits of the reader.
    u_long nonBlocking = 1;
    if (::ioctlsocket(s.get(), FIONBIO, &nonBlocking) != 0) return {};
    if (::connect(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        ::WSAGetLastError() != WSAEWOULDBLOCK)
        return {};
    if (WaitSocket(s.get(), true, timeoutMs, cancel) != WaitResult::Ready) return {};
    // Being writable doesn't prove the connect succeeded, so the socket's pending error is read
    // too.
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) !=
            0 ||
        error != 0)
        return {};
    u_long blocking = 0;
    if (::ioctlsocket(s.get(), FIONBIO, &blocking) != 0) return {};
    // Turns off Nagle's delay for small sends. The result is ignored because the connection works
    // without it.
    BOOL noDelay = TRUE;
    ::setsockopt(s.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                 sizeof noDelay);
    return s;
}

// The time limit applies to each wait for room, not to the whole send, and empty data succeeds at
// once.
bool SendAll(SOCKET s, const std::string& data, DWORD timeoutMs, const CancelCheck& cancel) {
    size_t sent = 0;
    while (sent < data.size()) {
        if (WaitSocket(s, true, timeoutMs, cancel) != WaitResult::Ready) return false;
        int chunk = static_cast<int>(std::min<size_t>(data.size() - sent, 65536));
        int n = ::send(s, data.data() + sent, chunk, 0);
        if (n <= 0) return false;
        // send may take less than the chunk, so the loop moves on by what was really taken.
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace vexo::net
