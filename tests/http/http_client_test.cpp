// Our client against a real peer: body framings, the body cap, broken and
// silent peers, redirects and cancelling.
#include "platform/http/http_client.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "tests/http/peer_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

namespace vexo::test {
namespace {

// Every TEST_F here gets a new fixture object and with it a peer of its own, so the exact request
// counts below cover one test alone. They also need the /__stats query itself to stay uncounted.
class HttpClient : public PeerTest {};

struct FramingCase {
    const char* label;
    std::wstring target;
    std::string body;
};
// GoogleTest finds this overload through the argument's namespace and prints the label for a
// failing case; without it the struct would show as raw bytes.
void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.label; }

class HttpClientFraming : public PeerTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(HttpClientFraming, ReadsTheWholeBodyAndStopsThere) {
    // The peer keeps framed connections open: a client that reads past the
    // framing waits for a close that never comes and times out.
    HttpRequest request;
    // Bounds the wait of a client that reads too far; the ASSERT below then sees an error instead
    // of kNone.
    request.timeoutMs = 5000;
    HttpResponse response;
    ASSERT_EQ(HttpSend(Url(GetParam().target), request, &response), HttpError::kNone);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body.size(), GetParam().body.size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both bodies on a mismatch, up to a
    // million bytes each.
    EXPECT_TRUE(response.body == GetParam().body) << "the body differs from what was sent";
}

// A plus sign in a target stands for a space, so the parts "Hello," and "+world" must arrive
// joined as "Hello, world". No name generator is passed, so the tests are numbered and the labels
// show only as the printed parameter.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpClientFraming,
    ::testing::Values(
        FramingCase{"Length", L"/status/200?body=plain", "plain"},
        FramingCase{"Chunks", L"/chunked?part=Hello,&part=+world", "Hello, world"},
        FramingCase{"ChunkExtensionsAndTrailers",
                    L"/chunked?part=ab&part=cd&ext=1&trailer=X-Sum:4&trailer=X-More:1", "abcd"},
        FramingCase{"NoChunksAtAll", L"/chunked", ""},
        FramingCase{"UntilTheClose", L"/close-delimited?body=to+the+end", "to the end"},
        FramingCase{"LongByLength", L"/stream?length=1000000", StreamPattern(1000000)},
        // Odd chunk sizes put chunk boundaries everywhere in the read blocks.
        FramingCase{"LongByChunks", L"/stream?length=1000000&framing=chunked&chunk=3001",
                    StreamPattern(1000000)},
        FramingCase{"LongUntilTheClose", L"/stream?length=1000000&framing=close",
                    StreamPattern(1000000)}));

struct CapCase {
    const char* label;
    const wchar_t* framing;
    size_t length;
    HttpError expected;
};
void PrintTo(const CapCase& c, std::ostream* out) { *out << c.label; }

class HttpClientCap : public PeerTest, public ::testing::WithParamInterface<CapCase> {};

// Chunks of 999 bytes stay far below the cap of 5000, so the client has to add them up: five
// chunks make 4995, and only the rest of 5 or 6 bytes decides between success and kTooLarge.
TEST_P(HttpClientCap, BodiesAboveTheCapFailWhateverTheFraming) {
    HttpRequest request;
    request.maxBodyBytes = 5000;
    HttpResponse response;
    std::wstring target = FormatW(L"/stream?length=%u&framing=%ls&chunk=999",
                                  static_cast<unsigned>(GetParam().length), GetParam().framing);
    EXPECT_EQ(HttpSend(Url(target), request, &response), GetParam().expected);
    if (GetParam().expected == HttpError::kNone) {
        EXPECT_EQ(response.body.size(), 5000u);
    }
}

// The cap is inclusive: for each framing 5000 bytes still pass and 5001 fail.
INSTANTIATE_TEST_SUITE_P(
    Limits, HttpClientCap,
    ::testing::Values(CapCase{"LengthAtCap", L"length", 5000, HttpError::kNone},
                      CapCase{"LengthOverCap", L"length", 5001, HttpError::kTooLarge},
                      CapCase{"ChunksAtCap", L"chunked", 5000, HttpError::kNone},
                      CapCase{"ChunksOverCap", L"chunked", 5001, HttpError::kTooLarge},
                      CapCase{"CloseAtCap", L"close", 5000, HttpError::kNone},
                      CapCase{"CloseOverCap", L"close", 5001, HttpError::kTooLarge}));

struct FailureCase {
    const char* label;
    std::wstring target;
    HttpError expected;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

class HttpClientFailure : public PeerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailure, BrokenOrSilentPeersFailWithTheCause) {
    HttpRequest request;
    request.timeoutMs = 300;  // short, so that silent peers fail soon
    HttpResponse response;
    EXPECT_EQ(HttpSend(Url(GetParam().target), request, &response), GetParam().expected);
}

// The error tells silence from a close: a peer that keeps the connection open without sending ends
// in kTimeout, one that closes before the announced end in kReceive. Bytes that arrive but are no
// HTTP answer give kProtocol.
INSTANTIATE_TEST_SUITE_P(
    Peers, HttpClientFailure,
    ::testing::Values(
        FailureCase{"SilentAfterTheRequest", L"/stall", HttpError::kTimeout},
        FailureCase{"SilentInTheBody", L"/stall-body?length=100&send=40", HttpError::kTimeout},
        FailureCase{"ClosedInTheBody", L"/drop?length=100000&send=5000", HttpError::kReceive},
        FailureCase{"ClosedInAChunk", L"/drop?length=1000&send=10&chunked=1",
                    HttpError::kReceive},
        FailureCase{"ClosedInTheStatusLine", L"/drop-head", HttpError::kReceive},
        FailureCase{"NotHttp", L"/garbage", HttpError::kProtocol}));

TEST_F(HttpClient, NobodyListeningIsAConnectFailure) {
    // A port the system gave a listener that is closed again is free now.
    UniqueSocket probe(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads the buffer size from this variable and writes the used size back, so it
    // cannot be a constant.
    int length = sizeof address;
    // The port in the zeroed address is 0, which lets the system choose one; getsockname then
    // writes the chosen port into the same struct.
    ASSERT_EQ(::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The socket has to be gone before the request is sent; the port number lives on in address.
    probe.reset();

    HttpResponse response;
    EXPECT_EQ(HttpSend(FormatW(L"http://127.0.0.1:%u/", static_cast<unsigned>(ntohs(address.sin_port))), HttpRequest(),
                       &response),
              HttpError::kConnect);
    // Without any answer the status stays at -1, so it cannot be mistaken for an HTTP status.
    EXPECT_EQ(response.status, -1);
}

TEST_F(HttpClient, RefusedAddressesSendNothing) {
    const std::wstring base = Url(L"/echo");
    // Each entry has one thing wrong: a CR LF pair, a lone LF, another control character, and a
    // scheme other than http. The rest of the address is good and leads to the running peer.
    const std::wstring refused[] = {
        base + L"\r\nX-Injected: 1",
        base + L"?q=\n",
        base + L"?q=\x01",
        FormatW(L"https://127.0.0.1:%u/echo", static_cast<unsigned>(peer_.port())),
    };
    for (const std::wstring& url : refused) {
        HttpResponse response;
        EXPECT_EQ(HttpSend(url, HttpRequest(), &response), HttpError::kBadUrl);
    }
    // Read after the loop, so one count covers all the refused addresses.
    EXPECT_EQ(ReadStats(peer_).requests, 0) << "a refused address reached the peer";
}

TEST_F(HttpClient, RedirectsAreFollowedUpToTheBound) {
    HttpRequest request;
    // The bound counts redirects and not requests: /hops/3 uses up all three and the request after
    // the last one gets the answer.
    request.maxRedirects = 3;
    HttpResponse response;
    ASSERT_EQ(HttpSend(Url(L"/hops/3"), request, &response), HttpError::kNone);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "arrived");

    EXPECT_EQ(HttpSend(Url(L"/hops/4"), request, &response), HttpError::kTooManyRedirects);
    // 4 requests for the first chain, then 4 until the fourth redirect is refused.
    EXPECT_EQ(ReadStats(peer_).requests, 8);
}

TEST_F(HttpClient, RedirectLocationsResolveAgainstTheAnsweringAddress) {
    HttpResponse response;
    const std::wstring absolute = L"http%3A%2F%2F127.0.0.1%3A" +
                                  std::to_wstring(peer_.port()) + L"%2Fstatus%2F200%3Fbody%3Dabs";
    ASSERT_EQ(HttpSend(Url(L"/redirect/301?to=" + absolute), HttpRequest(), &response),
              HttpError::kNone);
    EXPECT_EQ(response.body, "abs");
    // The relative Location is ../status/200?body=rel. Seen from /redirect/302 the folder is
    // /redirect/, and ".." leads up to the root, which gives /status/200?body=rel.
    ASSERT_EQ(HttpSend(Url(L"/redirect/302?to=..%2Fstatus%2F200%3Fbody%3Drel"), HttpRequest(),
                       &response),
              HttpError::kNone);
    EXPECT_EQ(response.body, "rel");
    // A redirect target passes the same address check as a first address, so a change to https
    // ends in kBadUrl although the first request went well.
    EXPECT_EQ(HttpSend(Url(L"/redirect/302?to=https%3A%2F%2F127.0.0.1%2F"), HttpRequest(),
                       &response),
              HttpError::kBadUrl);
}

TEST_F(HttpClient, RedirectsKeepThePostOnlyFor307And308) {
    HttpRequest post;
    post.method = "POST";
    post.body = "k=v";
    HttpResponse response;
    ASSERT_EQ(HttpSend(Url(L"/redirect/307?to=%2Fecho"), post, &response), HttpError::kNone);
    // The body of /echo is the request as the peer received it, so the method and the form data
    // can be checked here. 16 is the length of the expected start, which leaves the HTTP version
    // open.
    EXPECT_EQ(response.body.compare(0, 16, "POST /echo HTTP/"), 0) << response.body;
    EXPECT_NE(response.body.find("\r\n\r\nk=v"), std::string::npos) << response.body;

    // The same post object is sent again: a 303 turns it into a GET for the second request.
    ASSERT_EQ(HttpSend(Url(L"/redirect/303?to=%2Fecho"), post, &response), HttpError::kNone);
    EXPECT_EQ(response.body.compare(0, 15, "GET /echo HTTP/"), 0) << response.body;
    // A leftover Content-Length would announce a body that the GET does not send.
    EXPECT_EQ(response.body.find("Content-Length"), std::string::npos) << response.body;
}

// 304 lies in the 3xx range and even carries a Location here, yet it must be handed back as it is;
// the count of one request proves that nothing was followed.
TEST_F(HttpClient, NotModifiedIsAnAnswerNotARedirect) {
    HttpResponse response;
    ASSERT_EQ(HttpSend(Url(L"/status/304?header=Location:%2Felsewhere"), HttpRequest(), &response),
              HttpError::kNone);
    EXPECT_EQ(response.status, 304);
    EXPECT_EQ(ReadStats(peer_).requests, 1);
}

// The header value is a list with the coding second and in capitals, so the check has to look at
// each entry and ignore case.
TEST_F(HttpClient, GzipBodiesAreRefusedAndDropped) {
    HttpResponse response;
    EXPECT_EQ(HttpSend(Url(L"/status/200?body=zz&header=Content-Encoding:deflate,+GZIP"),
                       HttpRequest(), &response),
              HttpError::kCompressed);
    EXPECT_TRUE(response.body.empty());
    // Without a body there is nothing to decode.
    EXPECT_EQ(HttpSend(Url(L"/status/200?header=Content-Encoding:gzip"), HttpRequest(), &response),
              HttpError::kNone);
}

TEST_F(HttpClient, ADroppedBodyIsStillCounted) {
    HttpRequest request;
    request.keepBody = false;
    HttpResponse response;
    ASSERT_EQ(HttpSend(Url(L"/stream?length=70000&framing=chunked"), request, &response),
              HttpError::kNone);
    EXPECT_TRUE(response.body.empty());
    // Chunked framing announces no total, so the length must come from counting the bytes read.
    // 70000 also exceeds 16 bits: a counter of that size would end at 4464.
    EXPECT_EQ(response.bodyLength, 70000u);
}

TEST_F(HttpClient, ASignalledCancelEventStopsTheRequestBeforeItIsSent) {
    // The third argument makes the event start signalled, and the second makes it manual-reset, so
    // a wait on it does not clear it.
    UniqueHandle cancel(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HttpRequest request;
    request.cancel = cancel.get();
    HttpResponse response;
    EXPECT_EQ(HttpSend(Url(L"/status/200"), request, &response), HttpError::kCancelled);
    EXPECT_EQ(ReadStats(peer_).requests, 0);
}

// The main thread blocks in HttpSend while a second thread watches the peer's counters and signals
// the event once the request has arrived. If it never arrives, the polling ends after 300 rounds
// of 50 ms and the cancel is sent all the same, so the join below cannot hang on it.
TEST_F(HttpClient, CancellingFromAnotherThreadEndsABlockedWait) {
    UniqueHandle cancel(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HttpRequest request;
    // Far longer than a cancel takes: a cancel that does not work shows as a
    // time-out instead of a hang.
    request.timeoutMs = 60000;
    request.cancel = cancel.get();
    std::atomic<bool> signalled{false};
    std::thread canceller([&] {
        // Cancel once the request is surely waiting for the answer.
        WaitForStats(peer_, [](const PeerStats& s) { return s.requests >= 1; });
        // Set before the event: in the other order HttpSend could return on the cancel while the
        // flag still reads false.
        signalled = true;
        ::SetEvent(cancel.get());
    });
    HttpResponse response;
    HttpError error = HttpSend(Url(L"/stall"), request, &response);
    // Taken before the join, because after it the flag is true in any case and would prove
    // nothing.
    bool signalledBeforeReturn = signalled;
    // The thread uses locals of this test by reference, and destroying a std::thread that is still
    // joinable ends the program, so the join comes before any check.
    canceller.join();
    EXPECT_EQ(error, HttpError::kCancelled);
    EXPECT_TRUE(signalledBeforeReturn) << "the request ended before anyone cancelled it";
}

}  // namespace
}  // namespace vexo::test
