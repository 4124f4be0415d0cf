// A loopback HTTP server of one test, in the test process: every request
// gets the same answer, and the target of each request (path and query, as
// sent) is recorded. Served one connection at a time on a thread it owns.
#pragma once

#include "platform/http/socket.h"
#include "platform/thread.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::test {

class ReplyServer {
public:
    ReplyServer(int status, std::string body);
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;
    // Stops serving and joins the thread.
    ~ReplyServer();

    bool running() const { return port_ != 0; }
    // "127.0.0.1:<port>"
    std::wstring Host() const;
    // "http://127.0.0.1:<port>" + target
    std::wstring Url(const std::wstring& target) const;
    std::vector<std::string> Targets() const;

private:
    DWORD Serve();
    void Answer(SOCKET connection);

    const int status_;
    const std::string body_;
    UniqueSocket listener_;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::vector<std::string> targets_;
    Thread thread_;
};

// A loopback port on which nothing listens (bound, then closed again).
unsigned short UnusedLoopbackPort();

}  // namespace vexo::test
