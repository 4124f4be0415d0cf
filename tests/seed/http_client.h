// A small HTTP/1.1 client over Winsock for talking to the seed server from
// tests: whole replies, keep-alive connections, and bodies read bit by bit.
#pragma once

#include "tools/seed/socket_owner.h"

#include <map>
#include <string>

namespace vexo::test {

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool complete = false;  // the body is as long as Content-Length said

    std::string Header(const std::string& name) const;
    long long ContentLength() const;  // -1 without the header
};

class HttpConnection {
public:
    // Receives give up after `timeoutMs`, so a silent server fails a test
    // instead of hanging it.
    bool Connect(unsigned short port, unsigned long timeoutMs = 15000);
    // Sends a request; `headers` are extra lines, each ending in "\r\n".
    bool Send(const std::string& method, const std::string& path, const std::string& headers = "",
              const std::string& body = "");
    // Reads the status line and headers of the next reply.
    bool ReadHead(HttpReply* reply);
    // Reads body bytes until the reply has `upTo` of them, its whole length,
    // or the connection ends. HEAD and 416 replies have no body.
    void ReadBody(HttpReply* reply, size_t upTo = static_cast<size_t>(-1));
    bool Request(const std::string& method, const std::string& path, HttpReply* reply,
                 const std::string& headers = "", const std::string& body = "");

private:
    seed::UniqueSocket socket_;
    std::string pending_;  // received but not yet handed out
    bool closed_ = false;
    std::string method_;
};

// One request on a connection of its own ("Connection: close").
HttpReply Fetch(unsigned short port, const std::string& method, const std::string& path,
                const std::string& headers = "", const std::string& body = "");

}  // namespace vexo::test
