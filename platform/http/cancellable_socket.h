// A TCP connection whose every wait (connecting, sending, receiving) ends at
// its time-out or as soon as a cancel event is signalled, whichever is first.
#pragma once

#include "platform/http/socket.h"

#include <string>

namespace vexo {

enum class IoResult {
    kOk,
    kClosed,     // the peer ended the stream (Receive only)
    kTimeout,
    kCancelled,
    kFailed,
};

// Another thread stops a blocked exchange by signalling the event alone; it
// never touches the socket, which stays with the thread that uses it.
class CancellableSocket {
public:
    // `timeoutMs` bounds each connect attempt, each send block and each
    // receive; INFINITE waits without limit. `cancel` is a manual-reset event
    // owned by the caller, or null.
    CancellableSocket(DWORD timeoutMs, HANDLE cancel);
    CancellableSocket(const CancellableSocket&) = delete;
    CancellableSocket& operator=(const CancellableSocket&) = delete;

    // Looks the host up and tries its addresses in turn. The lookup itself
    // cannot be interrupted; the cancel event is checked once it returns.
    IoResult Connect(const std::string& host, unsigned short port);
    IoResult SendAll(const char* data, size_t size);
    // Up to `size` bytes; *got is set when the result is kOk.
    IoResult Receive(char* buffer, int size, int* got);
    void Close();

private:
    IoResult ConnectTo(const void* address, int length, int family);
    // Waits until one of `events` is reported for the socket; the other
    // reports are dropped, which is safe because every caller retries its
    // operation before waiting again.
    IoResult WaitFor(long events, ULONGLONG deadline, WSANETWORKEVENTS* seen);
    ULONGLONG Deadline() const;
    bool Cancelled() const;

    DWORD timeoutMs_;
    HANDLE cancel_;
    UniqueSocket socket_;
    UniqueWsaEvent event_;
};

}  // namespace vexo
