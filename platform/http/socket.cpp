#include "platform/http/socket.h"

namespace vexo {

bool EnsureWinsock() {
    // A function-local static is initialised exactly once even when the first
    // callers race on different threads.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace vexo
