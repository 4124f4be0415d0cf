/*
 * Speaks HTTP/1.1 to a loopback port. Send, ReadHead and ReadBody must run in that order for each
 * reply: Send stores the method that ReadBody consults, and ReadHead fills in the length that
 * ReadBody follows. Bytes received beyond the part being read wait in pending_ for the next call,
 * which is what lets one connection carry several replies.
 */
#include "tests/seed/http_client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vexo::test {

std::string HttpReply::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

long long HttpReply::ContentLength() const {
    std::string v = Header("content-length");
    return v.empty() ? -1 : std::atoll(v.c_str());
}

bool HttpConnection::Connect(unsigned short port, unsigned long timeoutMs) {
    socket_ = seed::ConnectLoopback(port, timeoutMs);
    // Bytes left from an earlier connection would otherwise be parsed as the start of the first
    // reply.
    pending_.clear();
    closed_ = false;
    return static_cast<bool>(socket_);
}

bool HttpConnection::Send(const std::string& method, const std::string& path,
                          const std::string& headers, const std::string& body) {
    method_ = method;
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
    // A POST announces its length even when the body is empty, as "Content-Length: 0".
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    size_t done = 0;
    // send may accept only part of the data, so the loop continues from the first unsent byte.
    while (done < request.size()) {
        int n = ::send(socket_.get(), request.data() + done, static_cast<int>(request.size() - done), 0);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool HttpConnection::ReadHead(HttpReply* reply) {
    *reply = HttpReply{};
    size_t end;
    char buffer[8192];
    // The whole buffer is searched again after each receive because the blank line may be split
    // between two of them.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
        int n = closed_ ? 0 : ::recv(socket_.get(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        pending_.append(buffer, static_cast<size_t>(n));
    }
    std::string head = pending_.substr(0, end);
    // The 4 is the length of the blank line's "\r\n\r\n"; what stays is the start of the body.
    pending_.erase(0, end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string status = head.substr(0, lineEnd);
    if (status.compare(0, 9, "HTTP/1.1 ") != 0) return false;
    reply->status = std::atoi(status.c_str() + 9);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t next = head.find("\r\n", at);
        if (next == std::string::npos) next = head.size();
        std::string line = head.substr(at, next - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            size_t v = line.find_first_not_of(' ', colon + 1);
            reply->headers[name] = v == std::string::npos ? "" : line.substr(v);
        }
        at = next + 2;
    }
    return true;
}

void HttpConnection::ReadBody(HttpReply* reply, size_t upTo) {
    long long length = reply->ContentLength();
    // A HEAD reply can announce a length without sending a body; waiting for those bytes would run
    // into the timeout.
    if (method_ == "HEAD" || reply->status == 416 || reply->status == 204) length = 0;
    // Without a length the target is the largest size_t, so reading goes on until the connection
    // ends and `complete` stays false.
    size_t want = length < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(length);
    auto take = [&] {
        // Never takes more than the announced length, so the next reply's bytes stay in pending_.
        size_t n = std::min(pending_.size(), want - reply->body.size());
        reply->body.append(pending_, 0, n);
        pending_.erase(0, n);
    };
    take();
    char buffer[65536];
    // `upTo` is checked only between receives, so the body can end up longer than it.
    while (reply->body.size() < want && reply->body.size() < upTo && !closed_) {
        int n = ::recv(socket_.get(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            break;
        }
        pending_.append(buffer, static_cast<size_t>(n));
        take();
    }
    reply->complete = length >= 0 && reply->body.size() == want;
}

bool HttpConnection::Request(const std::string& method, const std::string& path, HttpReply* reply,
                             const std::string& headers, const std::string& body) {
    if (!Send(method, path, headers, body) || !ReadHead(reply)) return false;
    ReadBody(reply);
    return true;
}

HttpReply Fetch(unsigned short port, const std::string& method, const std::string& path,
                const std::string& headers, const std::string& body) {
    HttpConnection c;
    HttpReply reply;
    // When connecting, sending or reading the head fails, the reply keeps status 0.
    if (c.Connect(port)) c.Request(method, path, &reply, headers + "Connection: close\r\n", body);
    return reply;
}

}  // namespace vexo::test
