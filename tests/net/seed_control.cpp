/*
 * Sends small HTTP requests to a seed server on this machine and hands the answers to tests. Each
 * call goes through Exchange, which opens a new connection, sends the request and reads until the
 * server closes. The callers build the request text and take any status but 200 as failure, and
 * the log is then turned from JSON into SeedRequest records.
 */
#include "tests/net/seed_control.h"

#include "tests/desktop_player/json_reader.h"
#include "tools/seed/socket_owner.h"

namespace vexo::test {

namespace {

// One request on a fresh connection, answered up to the close; the status
// and the body, or status 0.
int Exchange(unsigned short port, const std::string& request, std::string* body) {
    seed::UniqueSocket s = seed::ConnectLoopback(port, 10000);
    if (!s) return 0;
    size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the data, so the rest is offered again from where it stopped.
        int n = ::send(s.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
        if (n <= 0) return 0;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char block[8192];
    // Content-Length is not looked at: the close marks the end. That is why each request asks for
    // Connection: close; otherwise this loop would go on waiting.
    for (;;) {
        int n = ::recv(s.get(), block, sizeof block, 0);
        if (n <= 0) break;
        answer.append(block, static_cast<size_t>(n));
    }
    size_t head = answer.find("\r\n\r\n");
    if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || head == std::string::npos) return 0;
    *body = answer.substr(head + 4);
    // The status starts after the nine characters of "HTTP/1.1 ", and atoi stops at the space
    // behind it.
    return std::atoi(answer.c_str() + 9);
}

}  // namespace

bool SeedRequest::Has(const std::string& fault) const {
    for (const std::string& f : faults)
        if (f == fault) return true;
    return false;
}

bool ReadSeedLog(unsigned short port, std::vector<SeedRequest>* out) {
    std::string body;
    if (Exchange(port, "GET /log HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                 &body) != 200)
        return false;
    JsonValue log;
    if (!JsonValue::Parse(body, &log)) return false;
    const JsonValue& requests = log["requests"];
    // Cleared only once the log has parsed, so a failed read leaves the caller's list as it was.
    out->clear();
    for (size_t i = 0; i < requests.size(); ++i) {
        const JsonValue& r = requests[i];
        SeedRequest request;
        request.hash = r["hash"].str();
        // Without a pair of numbers, first and last keep their -1.
        if (r["range"].size() == 2) {
            request.first = r["range"][0].integer();
            request.last = r["range"][1].integer();
        }
        request.status = static_cast<int>(r["status"].integer());
        request.bytesSent = r["bytes_sent"].integer();
        for (size_t f = 0; f < r["faults"].size(); ++f)
            request.faults.push_back(r["faults"][f].str());
        request.done = r["done"].boolean();
        out->push_back(request);
    }
    return true;
}

std::string SeedGet(unsigned short port, const std::string& path) {
    std::string body;
    std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    return Exchange(port, request, &body) == 200 ? body : std::string();
}

bool ControlSeed(unsigned short port, const std::string& json) {
    std::string request =
        "POST /control HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/json\r\nContent-Length: " +
        std::to_string(json.size()) + "\r\n\r\n" + json;
    std::string body;
    return Exchange(port, request, &body) == 200;
}

}  // namespace vexo::test
