// An owner for Winsock sockets and a scope for WSAStartup, for the seed
// launcher and the loopback clients of tests.
#pragma once

#include <winsock2.h>

#include "platform/handle.h"

namespace vexo::seed {

struct SocketTraits {
    using Type = SOCKET;
    static Type invalid() { return INVALID_SOCKET; }
    static void close(Type s) { ::closesocket(s); }
};
using UniqueSocket = Unique<SocketTraits>;

// WSAStartup counts its callers, so scopes may nest.
class WinsockScope {
public:
    WinsockScope() {
        WSADATA data;
        ok_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    WinsockScope(const WinsockScope&) = delete;
    WinsockScope& operator=(const WinsockScope&) = delete;
    ~WinsockScope() {
        if (ok_) ::WSACleanup();
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// A blocking TCP connection to 127.0.0.1:port whose receives give up after
// `timeoutMs`; invalid when nothing listens there.
UniqueSocket ConnectLoopback(unsigned short port, DWORD timeoutMs);

}  // namespace vexo::seed
