/*
 * The constructor opens the socket and starts a thread that counts and drops clients; StopAndCount
 * ends the thread, counts the rest of the queue and closes the socket. The early returns leave
 * port_ at 0 and start no thread.
 */
#include "tests/xml/loopback_listener.h"

#include <ws2tcpip.h>

namespace vexo::test {

LoopbackListener::LoopbackListener() {
    WSADATA data;
    wsaStarted_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    if (!wsaStarted_) return;
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET) return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads it back.
    address.sin_port = 0;
    int length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, SOMAXCONN) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    // Without this, the draining loop in StopAndCount would block on an empty queue.
    u_long nonBlocking = 1;
    ::ioctlsocket(socket_, FIONBIO, &nonBlocking);
    port_ = ntohs(address.sin_port);
    // Started last, when socket_ is ready for the thread to use.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackListener::~LoopbackListener() {
    // Sockets must be closed before WSACleanup.
    StopAndCount();
    if (wsaStarted_) ::WSACleanup();
}

// Accepts and drops at once, so a client that did connect fails quickly
// instead of waiting for an answer.
void LoopbackListener::AcceptLoop() {
    while (!stop_) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        // Waits 10 ms at most, so stop_ is noticed soon.
        timeval wait = {0, 10000};
        if (::select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET peer = ::accept(socket_, nullptr, nullptr);
        if (peer == INVALID_SOCKET) continue;
        ++connections_;
        ::closesocket(peer);
    }
}

int LoopbackListener::StopAndCount() {
    stop_ = true;
    // socket_ is not atomic, so the thread must end before it is changed.
    if (acceptor_.joinable()) acceptor_.join();
    if (socket_ != INVALID_SOCKET) {
        // The acceptor has gone: whatever is still queued is counted here.
        for (SOCKET peer; (peer = ::accept(socket_, nullptr, nullptr)) != INVALID_SOCKET;) {
            ++connections_;
            ::closesocket(peer);
        }
        ::closesocket(socket_);
        // Lets the destructor call this again after a test did.
        socket_ = INVALID_SOCKET;
    }
    return connections_;
}

}  // namespace vexo::test
