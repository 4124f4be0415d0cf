// Our stand-ins' HTTP client (the engine's piece fetches, NetUtil.dll's GET)
// against a loopback peer that frames, drops and stalls on request.
#include "standins/net/http_range_client.h"
#include "standins/net/http_url.h"
#include "tests/support/loopback_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace vexo::net {
namespace {

// Byte i of the peer's generated stream is i % 251.
std::string Pattern(size_t offset, size_t size) {
    // With offset 250 and size 3 this gives 250, 0, 1, so an expected body can begin anywhere in
    // the stream. A lost 999-byte piece would shift the values by 246 and show up as a mismatch.
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((offset + i) % 251);
    return out;
}

// GoogleTest builds a new fixture for each test, so every test gets its own peer and port. The
// ASSERT in SetUp keeps a test body from running without one.
class NetHttpClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer_.running()) << "the loopback peer did not start"; }
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(peer_.port()) + target;
    }
    HttpResponse Get(const std::string& target, DWORD idleMs = 5000) {
        HttpGetOptions options;
        options.url = Url(target);
        options.idleTimeoutMs = idleMs;
        options.totalTimeoutMs = 20000;
        return HttpGet(options);
    }
    test::LoopbackPeer peer_;
};

TEST_F(NetHttpClient, ReadsEveryFramingCompletely) {
    // Lengths 0 and 1 are the edges where a reader may wait for bytes that never come. With
    // "close" framing, only the end of the connection marks the end of the body.
    const struct {
        const char* framing;
        size_t length;
    } cases[] = {
        {"length", 0}, {"length", 1}, {"length", 300000}, {"chunked", 70001}, {"close", 123457}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.framing) + " " + std::to_string(c.length));
        size_t counted = 0;
        HttpGetOptions options;
        options.url = Url("/stream?length=" + std::to_string(c.length) + "&framing=" + c.framing +
                          "&chunk=999");
        // The callback must count body bytes alone: for the chunked case the sum has to be 70001,
        // without the chunk size lines.
        options.onBodyBytes = [&](size_t n) { counted += n; };
        HttpResponse r = HttpGet(options);
        EXPECT_EQ(r.failure, HttpFailure::None) << HttpFailureName(r.failure);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, Pattern(0, c.length));
        EXPECT_EQ(counted, c.length);
    }
    // Two chunks, an extension and a trailer header: only the chunk data may reach the body.
    HttpResponse chunked = Get("/chunked?part=ab&part=cde&trailer=X-T:1&ext=1");
    EXPECT_EQ(chunked.failure, HttpFailure::None);
    EXPECT_EQ(chunked.body, "abcde");
}

TEST_F(NetHttpClient, SendsOneRangeAndClosesTheConnection) {
    HttpGetOptions options;
    options.url = Url("/echo?x=1");
    // Both ends are inclusive, so this asks for 524287 - 262144 + 1 = 262144 bytes.
    options.rangeFirst = 262144;
    options.rangeLast = 524287;
    options.noCache = true;
    HttpResponse r = HttpGet(options);
    ASSERT_EQ(r.failure, HttpFailure::None);
    // The peer echoes the request as the body. Position 0 pins the request line to the start, and
    // the leading line break in the later searches pins each header name to the start of its line.
    EXPECT_EQ(r.body.find("GET /echo?x=1 HTTP/1.1\r\n"), 0u) << r.body;
    EXPECT_NE(r.body.find("\r\nRange: bytes=262144-524287\r\n"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("\r\nHost: 127.0.0.1:" + std::to_string(peer_.port()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(r.body.find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_NE(r.body.find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
}

TEST_F(NetHttpClient, TellsFailuresApart) {
    // The first two rows end early under both framings; a body cut at 10 of 1000 bytes must not
    // pass as complete.
    const struct {
        const char* target;
        HttpFailure failure;
    } cases[] = {
        {"/drop?length=1000&send=10", HttpFailure::Dropped},
        {"/drop?length=1000&send=10&chunked=1", HttpFailure::Dropped},
        {"/drop-head", HttpFailure::Dropped},
        {"/garbage", HttpFailure::BadResponse},
        {"/stall", HttpFailure::Stalled},
        {"/stall-body?length=100&send=10", HttpFailure::Stalled},
    };
    for (const auto& c : cases) {
        // The 300 ms idle limit ends the two stalls long before the 20 s total limit that Get
        // sets.
        HttpResponse r = Get(c.target, 300);
        EXPECT_EQ(r.failure, c.failure) << c.target << ": " << HttpFailureName(r.failure);
    }
    HttpGetOptions small;
    small.url = Url("/stream?length=5000");
    // One byte below the body's length, the closest limit that must still fail.
    small.maxBodyBytes = 4999;
    EXPECT_EQ(HttpGet(small).failure, HttpFailure::TooLarge);

    // Only this machine is ever contacted; other addresses fail at once.
    for (const char* url : {"http://10.1.2.3/x", "http://example.com/", "ftp://127.0.0.1/"}) {
        HttpGetOptions remote;
        remote.url = url;
        HttpResponse r = HttpGet(remote);
        // Either name will do, since an address can be refused for its form or for its host; the
        // ftp one does name loopback.
        EXPECT_TRUE(r.failure == HttpFailure::NotLoopback || r.failure == HttpFailure::BadAddress)
            << url;
    }
}

TEST_F(NetHttpClient, FollowsRedirectionsOnlyWhenAskedAndWithinTheLimit) {
    // Get leaves maxRedirects at its default, and the unfollowed 302 counts as an answer, not a
    // failure.
    HttpResponse plain = Get("/hops/2");
    EXPECT_EQ(plain.failure, HttpFailure::None);
    EXPECT_EQ(plain.status, 302);

    HttpGetOptions options;
    options.url = Url("/hops/3");
    // Exactly enough for 3 to 2, 2 to 1 and 1 to 0. The same options are reused below, where
    // /hops/4 needs a fourth step.
    options.maxRedirects = 3;
    HttpResponse followed = HttpGet(options);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived");
    EXPECT_EQ(followed.finalUrl, Url("/hops/0"));

    options.url = Url("/hops/4");
    EXPECT_EQ(HttpGet(options).failure, HttpFailure::TooManyRedirects);

    // A redirection to another machine is not followed.
    options.url = Url("/redirect/302?to=http://10.0.0.1/x");
    EXPECT_EQ(HttpGet(options).failure, HttpFailure::NotLoopback);
}

TEST_F(NetHttpClient, CancelEndsAStalledRequest) {
    std::atomic<bool> cancel{false};
    HttpGetOptions options;
    options.url = Url("/stall");
    // Both limits lie far beyond the 200 ms delay, so only the cancel callback can end the request
    // in time.
    options.idleTimeoutMs = 60000;
    options.totalTimeoutMs = 60000;
    options.cancel = [&] { return cancel.load(); };
    std::thread later([&] {
        ::Sleep(200);
        cancel = true;
    });
    HttpResponse r = HttpGet(options);
    // Must come before any return: the thread holds a reference to cancel, and destroying a
    // joinable std::thread terminates the program.
    later.join();
    EXPECT_EQ(r.failure, HttpFailure::Cancelled);
}

TEST(NetHttpUrl, ParsesAddressesAndContentRanges) {
    HttpUrl url;
    // The query stays in the target while the fragment is dropped, as it is never sent to a
    // server.
    ASSERT_TRUE(ParseHttpUrl("http://127.0.0.1:8080/a/b?c=d#frag", &url));
    EXPECT_EQ(url.host, "127.0.0.1");
    EXPECT_EQ(url.port, 8080);
    EXPECT_EQ(url.target, "/a/b?c=d");
    ASSERT_TRUE(ParseHttpUrl("HTTP://localhost?q", &url));
    EXPECT_EQ(url.port, 80);
    EXPECT_EQ(url.target, "/?q");
    for (const char* bad : {"http://", "http://:80/", "http://h:0/", "http://h:99999/",
                            "http://u@h/", "https://h/", "http://h/a b"})
        EXPECT_FALSE(ParseHttpUrl(bad, &url)) << bad;
    // The base is still the localhost address parsed above, so this also relies on the failed
    // parses leaving url unchanged.
    EXPECT_EQ(ResolveLocation(url, "/next"), "http://localhost:80/next");

    long long first = 0, last = 0, total = 0;
    ASSERT_TRUE(ParseContentRange("bytes 262144-524287/3200000", &first, &last, &total));
    EXPECT_EQ(first, 262144);
    EXPECT_EQ(last, 524287);
    EXPECT_EQ(total, 3200000);
    ASSERT_TRUE(ParseContentRange("bytes 0-0/*", &first, &last, &total));
    // An unknown total, written as an asterisk, is reported as -1.
    EXPECT_EQ(total, -1);
    // Positions count from 0, so in a total of 10 the last valid one is 9 and "0-10/10" is
    // refused.
    for (const char* bad :
         {"bytes */100", "bytes 5-4/10", "bytes 0-10/10", "items 0-1/2", "bytes 0-1"})
        EXPECT_FALSE(ParseContentRange(bad, &first, &last, &total)) << bad;
}

}  // namespace
}  // namespace vexo::net
