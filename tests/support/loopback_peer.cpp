#include "tests/support/loopback_peer.h"

#include "platform/text.h"

#include <cstdlib>
#include <vector>

namespace vexo::test {

namespace {

// Bounds that keep a broken peer from hanging a test; none is ever reached
// by a working one.
constexpr int kStartSeconds = 30;
constexpr int kStopSeconds = 10;
constexpr int kGetSeconds = 30;
// The peer's own safety net should this process vanish without closing.
constexpr int kPeerMaxSeconds = 900;

// Linux's python3 as Wine reaches it; Wine starts Linux programs directly.
const wchar_t kPython[] = L"Z:\\usr\\bin\\python3";

// tests/servers in Unix form: the sibling of the data folder CTest names.
std::string ServersDir() {
    const char* data = std::getenv("VEXO_TEST_DATA");
    if (!data || !*data) return {};
    std::string dir = data;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir.substr(0, dir.rfind('/') + 1) + "servers";
}

bool Readable(SOCKET s, int seconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit{seconds, 0};
    return ::select(0, &set, nullptr, nullptr, &limit) == 1;
}

// Everything the socket delivers until the close (or the bound).
std::string ReadToClose(SOCKET s, int seconds) {
    std::string all;
    char block[4096];
    while (Readable(s, seconds)) {
        int got = ::recv(s, block, sizeof block, 0);
        if (got <= 0) break;
        all.append(block, static_cast<size_t>(got));
    }
    return all;
}

UniqueSocket ConnectLoopback(unsigned short port) {
    UniqueSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!s) return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        s.reset();
    return s;
}

}  // namespace

LoopbackPeer::LoopbackPeer(const std::string& script, unsigned short port) {
    WSADATA data;
    winsock_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    std::string dir = ServersDir();
    if (!winsock_ || dir.empty()) return;

    // The peer calls back on this listener to report its port; that
    // connection then stays open as its lifeline.
    UniqueSocket listener(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (!listener ||
        ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 1) != 0 ||
        ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;

    std::wstring command = FormatW(
        L"\"%ls\" \"%hs/%hs\" --port %u --report 127.0.0.1:%u --max-seconds %d", kPython,
        dir.c_str(), script.c_str(), static_cast<unsigned>(port),
        static_cast<unsigned>(ntohs(address.sin_port)), kPeerMaxSeconds);
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return;
    // For a Linux program Wine hands back no process handle to wait on; the
    // lifeline connection is how this side learns that the peer has gone.
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);

    if (!Readable(listener.get(), kStartSeconds)) return;
    lifeline_.reset(::accept(listener.get(), nullptr, nullptr));
    if (!lifeline_) return;
    std::string report;
    char block[16];
    while (report.find('\n') == std::string::npos && report.size() < 8 &&
           Readable(lifeline_.get(), kStartSeconds)) {
        int got = ::recv(lifeline_.get(), block, sizeof block, 0);
        if (got <= 0) break;
        report.append(block, static_cast<size_t>(got));
    }
    port_ = static_cast<unsigned short>(std::atoi(report.c_str()));
}

LoopbackPeer::~LoopbackPeer() {
    if (lifeline_) {
        // The peer stops listening, then closes its end: once that close
        // arrives it no longer serves, and it exits right after.
        ::shutdown(lifeline_.get(), SD_SEND);
        ReadToClose(lifeline_.get(), kStopSeconds);
        lifeline_.reset();
    }
    if (winsock_) ::WSACleanup();
}

std::wstring LoopbackPeer::Url(const std::wstring& target) const {
    return FormatW(L"http://127.0.0.1:%u%ls", static_cast<unsigned>(port_), target.c_str());
}

std::string LoopbackPeer::Get(const std::string& target) const {
    if (!running()) return {};
    UniqueSocket s = ConnectLoopback(port_);
    if (!s) return {};
    std::string request = "GET " + target + " HTTP/1.0\r\n\r\n";
    if (::send(s.get(), request.data(), static_cast<int>(request.size()), 0) !=
        static_cast<int>(request.size()))
        return {};
    std::string answer = ReadToClose(s.get(), kGetSeconds);
    size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

}  // namespace vexo::test
