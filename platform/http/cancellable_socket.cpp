/*
 * Runs a TCP connection as a non-blocking socket paired with a Winsock event, so that each wait
 * can also watch a cancel event and a deadline. Connect resolves the host and lets ConnectTo make
 * a new socket and event for each address. SendAll and Receive try the call first and go to
 * WaitFor only on WSAEWOULDBLOCK. Connect has to succeed before either can transfer data, and a
 * failed Connect leaves the object closed.
 */
#include "platform/http/cancellable_socket.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>

namespace vexo {

namespace {
// Sends go out in blocks of this size, each with its own time-out.
constexpr size_t kSendBlock = 4096;
constexpr long kAllEvents = FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE;

struct AddrInfoList {
    addrinfo* head = nullptr;
    ~AddrInfoList() {
        if (head) ::freeaddrinfo(head);
    }
};
}  // namespace

CancellableSocket::CancellableSocket(DWORD timeoutMs, HANDLE cancel)
    : timeoutMs_(timeoutMs), cancel_(cancel) {}

ULONGLONG CancellableSocket::Deadline() const {
    // With INFINITE the 0 is a placeholder that WaitFor never compares, since it tests timeoutMs_
    // first. Otherwise a start at tick 5000 with 10000 ms gives 15000.
    return timeoutMs_ == INFINITE ? 0 : ::GetTickCount64() + timeoutMs_;
}

bool CancellableSocket::Cancelled() const {
    // A zero time-out only polls; a null cancel_ counts as not cancelled.
    return cancel_ && ::WaitForSingleObject(cancel_, 0) == WAIT_OBJECT_0;
}

IoResult CancellableSocket::Connect(const std::string& host, unsigned short port) {
    Close();
    if (!EnsureWinsock()) return IoResult::kFailed;
    if (Cancelled()) return IoResult::kCancelled;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // Room for the longest port, "65535", and its terminator.
    char service[8];
    std::snprintf(service, sizeof service, "%u", static_cast<unsigned>(port));
    AddrInfoList list;
    if (::getaddrinfo(host.c_str(), service, &hints, &list.head) != 0) return IoResult::kFailed;
    if (Cancelled()) return IoResult::kCancelled;

    IoResult result = IoResult::kFailed;
    for (addrinfo* a = list.head; a; a = a->ai_next) {
        result = ConnectTo(a->ai_addr, static_cast<int>(a->ai_addrlen), a->ai_family);
        // A time-out or a refusal moves on to the next address, which gets its own full time-out,
        // while a cancel ends the search. When no address works, the result of the last one tried
        // is returned.
        if (result == IoResult::kOk || result == IoResult::kCancelled) break;
    }
    if (result != IoResult::kOk) Close();
    return result;
}

IoResult CancellableSocket::ConnectTo(const void* address, int length, int family) {
    socket_.reset(::socket(family, SOCK_STREAM, IPPROTO_TCP));
    event_.reset(::WSACreateEvent());
    if (!socket_ || !event_) return IoResult::kFailed;
    // Makes the socket non-blocking; every operation then waits on the event.
    if (::WSAEventSelect(socket_.get(), event_.get(), kAllEvents) != 0) return IoResult::kFailed;
    ULONGLONG deadline = Deadline();
    if (::connect(socket_.get(), static_cast<const sockaddr*>(address), length) == 0)
        return IoResult::kOk;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) return IoResult::kFailed;
    WSANETWORKEVENTS seen;
    IoResult waited = WaitFor(FD_CONNECT, deadline, &seen);
    if (waited != IoResult::kOk) return waited;
    // FD_CONNECT is reported for failed attempts too, so its error code decides.
    return seen.iErrorCode[FD_CONNECT_BIT] == 0 ? IoResult::kOk : IoResult::kFailed;
}

IoResult CancellableSocket::SendAll(const char* data, size_t size) {
    if (!socket_) return IoResult::kFailed;
    while (size > 0) {
        // Each block gets a new deadline: 10000 bytes go out as 4096, 4096 and 1808 when send
        // takes whole blocks, each with the full time-out.
        ULONGLONG deadline = Deadline();
        int block = static_cast<int>(std::min(size, kSendBlock));
        int sent;
        while ((sent = ::send(socket_.get(), data, block, 0)) == SOCKET_ERROR) {
            if (::WSAGetLastError() != WSAEWOULDBLOCK) return IoResult::kFailed;
            WSANETWORKEVENTS seen;
            IoResult waited = WaitFor(FD_WRITE | FD_CLOSE, deadline, &seen);
            if (waited != IoResult::kOk) return waited;
        }
        // send may accept fewer bytes than it was offered, so only the accepted count is skipped.
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return IoResult::kOk;
}

IoResult CancellableSocket::Receive(char* buffer, int size, int* got) {
    if (!socket_) return IoResult::kFailed;
    // A cancel must win even while data keeps arriving.
    if (Cancelled()) return IoResult::kCancelled;
    ULONGLONG deadline = Deadline();
    for (;;) {
        int n = ::recv(socket_.get(), buffer, size, 0);
        if (n > 0) {
            *got = n;
            return IoResult::kOk;
        }
        if (n == 0) return IoResult::kClosed;
        if (::WSAGetLastError() != WSAEWOULDBLOCK) return IoResult::kFailed;
        WSANETWORKEVENTS seen;
        IoResult waited = WaitFor(FD_READ | FD_CLOSE, deadline, &seen);
        if (waited != IoResult::kOk) return waited;
    }
}

void CancellableSocket::Close() {
    socket_.reset();
    event_.reset();
}

IoResult CancellableSocket::WaitFor(long events, ULONGLONG deadline, WSANETWORKEVENTS* seen) {
    for (;;) {
        DWORD wait = INFINITE;
        if (timeoutMs_ != INFINITE) {
            // Worked out again on each pass, so that reports the caller did not ask for cannot
            // stretch the wait. The difference lies between 1 and timeoutMs_, so it fits a DWORD.
            ULONGLONG now = ::GetTickCount64();
            if (now >= deadline) return IoResult::kTimeout;
            wait = static_cast<DWORD>(deadline - now);
        }
        // The cancel event comes first so that it wins when both are set.
        HANDLE handles[2];
        DWORD count = 0;
        if (cancel_) handles[count++] = cancel_;
        handles[count++] = event_.get();
        DWORD woke = ::WaitForMultipleObjects(count, handles, FALSE, wait);
        if (woke == WAIT_TIMEOUT) return IoResult::kTimeout;
        // WAIT_FAILED is the largest DWORD, so this test catches it as well.
        if (woke >= WAIT_OBJECT_0 + count) return IoResult::kFailed;
        if (cancel_ && woke == WAIT_OBJECT_0) return IoResult::kCancelled;
        // Reading the reports also resets the event.
        if (::WSAEnumNetworkEvents(socket_.get(), event_.get(), seen) != 0)
            return IoResult::kFailed;
        if (seen->lNetworkEvents & events) return IoResult::kOk;
    }
}

}  // namespace vexo
