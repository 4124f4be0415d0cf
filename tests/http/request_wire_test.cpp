// The exact request text that reaches a peer, from each of the program's
// request paths.
#include "services/http/http_get.h"
#include "services/http/http_request_task.h"

#include "platform/text.h"
#include "tests/http/peer_fixture.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

// The request the peer echoed back for a GET to `url`; empty on failure.
std::string EchoedGet(const std::wstring& url) {
    // An empty return cannot pass for a good answer, because each expected text in these tests is
    // non-empty.
    HGLOBAL block = nullptr;
    DWORD length = 0;
    if (!HttpGetToMemory(url, &block, &length) || !block) return {};
    // The bytes are taken by length, so no terminating zero is needed, and they are copied out
    // before the block is unlocked and freed.
    std::string text(static_cast<const char*>(::GlobalLock(block)), length);
    ::GlobalUnlock(block);
    ::GlobalFree(block);
    return text;
}

std::string HostLine(const LoopbackPeer& peer) {
    return FormatA("Host: 127.0.0.1:%u\r\n", static_cast<unsigned>(peer.port()));
}

class HttpWire : public PeerTest {
protected:
    // Runs a task to the end and returns what the peer received.
    std::string TaskRequest(const std::wstring& target, const std::wstring& postText) {
        CHttpRequestTask task;
        // Each failure returns a marker in angle brackets, which matches no expected request and
        // shows up in the failed comparison. The status is read after Wait has succeeded.
        if (!task.Start(Url(target), postText) || !task.Wait(30000)) return "<not finished>";
        if (task.status() != 200) return "<status " + std::to_string(task.status()) + ">";
        // The task's own answer is not looked at. The peer is asked for the request it recorded,
        // which has to happen after the task has finished.
        return peer_.Get("/__last");
    }
};

// The whole text is compared, so header order and the absence of further headers count too. The
// query goes out unchanged, while "#part" stays behind.
TEST_F(HttpWire, GetNamesHostWithPortAndTheProductAgent) {
    EXPECT_EQ(EchoedGet(Url(L"/echo?h=0123abcd&s=site.example#part")),
              "GET /echo?h=0123abcd&s=site.example HTTP/1.1\r\n" + HostLine(peer_) +
                  "User-Agent: Sorvin/5.0\r\n"
                  "\r\n");
}

// The four bytes go out raw, not as percent escapes. The expected text holds where the ANSI code
// page is 936.
TEST_F(HttpWire, NonAsciiAddressesGoOutInTheAnsiCodePage) {
    // 936 spells the two characters C4 E3 BA C3.
    EXPECT_EQ(EchoedGet(Url(L"/echo?q=你好")),
              "GET /echo?q=\xC4\xE3\xBA\xC3 HTTP/1.1\r\n" + HostLine(peer_) +
                  "User-Agent: Sorvin/5.0\r\n"
                  "\r\n");
}

// A plain TEST with a peer of its own, since this case depends on the port being 80. Where that
// port is taken or refused the test is skipped, not failed.
TEST(HttpWireDefaultPort, TheHostLineHasNoPortOnPort80) {
    LoopbackPeer peer("http_peer.py", 80);
    if (!peer.running()) GTEST_SKIP() << "port 80 cannot be listened on here";
    EXPECT_EQ(EchoedGet(L"http://127.0.0.1/echo"),
              "GET /echo HTTP/1.1\r\n"
              "Host: 127.0.0.1\r\n"
              "User-Agent: Sorvin/5.0\r\n"
              "\r\n");
    // Naming port 80 is the same address.
    EXPECT_EQ(EchoedGet(L"http://127.0.0.1:80/echo"),
              "GET /echo HTTP/1.1\r\n"
              "Host: 127.0.0.1\r\n"
              "User-Agent: Sorvin/5.0\r\n"
              "\r\n");
}

// Content-Length comes before Host here, and no Content-Type line is sent.
TEST_F(HttpWire, TaskPostsItsTextWithLengthAndNoType) {
    EXPECT_EQ(TaskRequest(L"/echo", L"a=1&b=2"),
              "POST /echo HTTP/1.1\r\n"
              "Content-Length: 7\r\n" +
                  HostLine(peer_) +
                  "User-Agent: Sorvin/5.0\r\n"
                  "\r\n"
                  "a=1&b=2");
}

// Three characters become 2 + 1 + 2 = 5 bytes, so a length counted in characters would say 3 and
// cut the body short.
TEST_F(HttpWire, TaskPostTextIsSentInTheAnsiCodePageAndCountedInBytes) {
    EXPECT_EQ(TaskRequest(L"/echo", L"名=值"),
              "POST /echo HTTP/1.1\r\n"
              "Content-Length: 5\r\n" +
                  HostLine(peer_) +
                  "User-Agent: Sorvin/5.0\r\n"
                  "\r\n"
                  "\xC3\xFB=\xD6\xB5");
}

// Empty post text selects GET, with neither a Content-Length line nor a body.
TEST_F(HttpWire, TaskWithoutPostTextSendsAGet) {
    EXPECT_EQ(TaskRequest(L"/echo?x=1", L""),
              "GET /echo?x=1 HTTP/1.1\r\n" + HostLine(peer_) +
                  "User-Agent: Sorvin/5.0\r\n"
                  "\r\n");
}

}  // namespace
}  // namespace vexo::test
