// Winsock for the stand-ins: a start-up scope, an owned socket and the
// waits our HTTP client needs (bounded, and giving up when asked to).
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <functional>
#include <string>
#include <utility>

namespace vexo::net {

// WSAStartup for the scope's lifetime.
class WinsockScope {
public:
    WinsockScope();
    WinsockScope(const WinsockScope&) = delete;
    WinsockScope& operator=(const WinsockScope&) = delete;
    ~WinsockScope();
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

class OwnedSocket {
public:
    OwnedSocket() = default;
    explicit OwnedSocket(SOCKET s) : s_(s) {}
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;
    OwnedSocket(OwnedSocket&& other) noexcept : s_(std::exchange(other.s_, INVALID_SOCKET)) {}
    OwnedSocket& operator=(OwnedSocket&& other) noexcept {
        if (this != &other) reset(std::exchange(other.s_, INVALID_SOCKET));
        return *this;
    }
    ~OwnedSocket() { reset(); }

    SOCKET get() const { return s_; }
    explicit operator bool() const { return s_ != INVALID_SOCKET; }
    void reset(SOCKET s = INVALID_SOCKET) {
        SOCKET old = std::exchange(s_, s);
        if (old != INVALID_SOCKET) ::closesocket(old);
    }

private:
    SOCKET s_ = INVALID_SOCKET;
};

// Polled between short waits; true means "give up now".
using CancelCheck = std::function<bool()>;

enum class WaitResult { Ready, TimedOut, Cancelled, Failed };

// Waits until `s` is readable (or, with forWrite, writable) for at most
// `timeoutMs`, checking `cancel` at least every 50 ms.
WaitResult WaitSocket(SOCKET s, bool forWrite, DWORD timeoutMs, const CancelCheck& cancel);

// The stand-ins only ever talk to this machine: true for "127.x.y.z" and
// "localhost", the only hosts ConnectLoopback accepts.
bool IsLoopbackHost(const std::string& host);

// A connected TCP socket to a loopback host, or an empty one when the host is
// not a loopback address, nobody listens or `timeoutMs` passes.
OwnedSocket ConnectLoopback(const std::string& host, unsigned short port, DWORD timeoutMs,
                            const CancelCheck& cancel);

// Sends all of `data`; false on failure, time-out or cancel.
bool SendAll(SOCKET s, const std::string& data, DWORD timeoutMs, const CancelCheck& cancel);

}  // namespace vexo::net
