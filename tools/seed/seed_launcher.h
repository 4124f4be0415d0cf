// Starts the Python seed server (seed_server.py) for tests and demos, learns
// its port, and ends it again: cleanly through POST /quit, and in any case
// when this process ends, because the server stops when its lifeline closes.
#pragma once

#include "tools/seed/socket_owner.h"

#include <memory>
#include <string>
#include <vector>

namespace vexo::seed {

struct SeedOptions {
    std::vector<std::wstring> files;  // served with their name-and-size hash
    std::vector<std::wstring> dirs;   // folders, with or without manifest.json
    unsigned rate = 0;                // bytes per second per connection, 0 = none
    unsigned totalRate = 0;           // over all connections
    std::vector<std::wstring> extraArgs;  // more server flags, e.g. L"--drop-after", L"1000"
    // Paths may be Windows or Unix paths. The script defaults to the one of
    // the source tree, found from VEXO_TEST_DATA (<root>/tests/data).
    std::wstring python = L"Z:\\usr\\bin\\python3";
    std::wstring script;
    DWORD startTimeoutMs = 20000;
    unsigned lifetimeSeconds = 3600;  // a backstop should everything else fail
};

class SeedServer {
public:
    SeedServer();
    SeedServer(const SeedServer&) = delete;
    SeedServer& operator=(const SeedServer&) = delete;
    ~SeedServer();

    bool Start(const SeedOptions& options, std::wstring* error);
    // Asks the server to quit and waits (a few seconds at most) until it has.
    void Stop();

    bool running() const { return port_ != 0; }
    unsigned short port() const { return port_; }
    std::wstring BaseUrl() const;  // "http://127.0.0.1:<port>"
    // What the server printed so far (stdout and stderr), for failure messages.
    std::string Output() const;

private:
    void Cleanup();

    WinsockScope winsock_;
    std::wstring folder_;
    UniqueHandle process_;  // only when the platform gives one (not for Unix programs under Wine)
    UniqueHandle job_;
    UniqueSocket lifeline_;
    unsigned short port_ = 0;
    std::string finalOutput_;
};

// The Unix form of a Windows path under Wine; the path itself elsewhere or
// when it is already a Unix path.
std::wstring UnixPath(const std::wstring& path);

// The seed_server.py of the source tree, as a Unix path.
std::wstring DefaultSeedScript();

}  // namespace vexo::seed
