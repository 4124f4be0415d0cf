// Winsock for the whole process and owners for its handles: sockets and the
// event objects that sockets signal.
#pragma once

#include <winsock2.h>

#include "platform/handle.h"

namespace vexo {

// Starts Winsock 2.2 on first use; later calls return the first answer.
// It is never shut down: other code of the process may hold sockets until the
// process ends, and the system releases everything then.
bool EnsureWinsock();

struct SocketTraits {
    using Type = SOCKET;
    static Type invalid() { return INVALID_SOCKET; }
    static void close(Type s) { ::closesocket(s); }
};

struct WsaEventTraits {
    using Type = WSAEVENT;
    static Type invalid() { return WSA_INVALID_EVENT; }
    static void close(Type e) { ::WSACloseEvent(e); }
};

using UniqueSocket = Unique<SocketTraits>;
using UniqueWsaEvent = Unique<WsaEventTraits>;

}  // namespace vexo
