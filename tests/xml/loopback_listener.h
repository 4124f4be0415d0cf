// A TCP listener on 127.0.0.1 that counts every connection made to it, for
// tests that prove some code does not reach out to the network.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <thread>

namespace vexo::test {

class LoopbackListener {
public:
    // Listens on an unused port; port() is 0 when that failed.
    LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener();

    unsigned short port() const { return port_; }
    // Stops listening and returns how many connections arrived, including any
    // still waiting in the backlog.
    int StopAndCount();

private:
    void AcceptLoop();

    bool wsaStarted_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
};

}  // namespace vexo::test
