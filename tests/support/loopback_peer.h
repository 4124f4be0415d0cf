// A loopback peer from tests/servers (a Python program) started from inside
// the test process, and stopped and waited for when this object goes.
#pragma once

#include "platform/http/socket.h"

#include <string>

namespace vexo::test {

// Uses Winsock: a program using it links ws2_32 (vexo_http brings it).
class LoopbackPeer {
public:
    // Starts tests/servers/<script> with Linux's python3 and waits (bounded)
    // until it reports the port it listens on. `port` 0 lets the system pick.
    explicit LoopbackPeer(const std::string& script = "http_peer.py", unsigned short port = 0);
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    ~LoopbackPeer();

    bool running() const { return port_ != 0; }
    unsigned short port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `target`, which starts with "/".
    std::wstring Url(const std::wstring& target) const;
    // The body of an HTTP/1.0 GET of `target`, read by a plain socket of this
    // helper rather than by the code under test; empty on any failure.
    std::string Get(const std::string& target) const;

private:
    bool winsock_ = false;
    UniqueSocket lifeline_;  // the peer exits when this connection closes
    unsigned short port_ = 0;
};

}  // namespace vexo::test
