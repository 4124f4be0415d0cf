// HttpGetToMemory against a real peer: which statuses count, what the block
// looks like, and that failures hand nothing out.
#include "services/http/http_get.h"

#include "platform/text.h"
#include "tests/http/peer_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vexo::test {
namespace {

// The block's bytes; the block stays with the caller.
std::string BlockBytes(HGLOBAL block, DWORD length) {
    // The memory of a movable block has a usable address only while it is locked, so the bytes are
    // copied out before the unlock.
    const char* bytes = static_cast<const char*>(::GlobalLock(block));
    // A marker text makes the caller's comparison fail readably instead of reading through a null
    // pointer.
    if (!bytes) return "<unlockable>";
    // The explicit length keeps zero bytes, which the stream pattern contains.
    std::string copy(bytes, length);
    ::GlobalUnlock(block);
    return copy;
}

// Get stores its results in the fixture and TearDown frees the block that is left. Get overwrites
// block_ without freeing it, so a test that calls it twice must expect no block from the first
// call.
class HttpGet : public PeerTest {
protected:
    // Fetches `target`; the outputs start as garbage so that clearing shows.
    bool Get(const std::wstring& target, DWORD timeoutMs = kHttpTimeoutMs) {
        // Neither value is a real result: a call that fails without clearing its outputs is caught
        // by the checks for nullptr and 0.
        block_ = reinterpret_cast<HGLOBAL>(0x1234);
        length_ = 777;
        return HttpGetToMemory(Url(target), &block_, &length_, timeoutMs);
    }
    void TearDown() override {
        if (block_) ::GlobalFree(block_);
    }
    HGLOBAL block_ = nullptr;
    DWORD length_ = 0;
};

struct StatusCase {
    const char* label;
    std::wstring target;
    bool ok;
    std::string body;  // expected in the block when ok
};
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.label; }

class HttpGetStatus : public HttpGet, public ::testing::WithParamInterface<StatusCase> {};

// Success does not promise a block: an answer with an empty body returns true with a null handle
// and length 0, the same outputs as a failure. Callers have to test the handle as well as the
// result.
TEST_P(HttpGetStatus, OnlyOkAndNotModifiedSucceed) {
    const StatusCase& c = GetParam();
    bool ok = Get(c.target);
    // Stops here on a wrong result, since the checks below are chosen by the expected one.
    ASSERT_EQ(ok, c.ok);
    if (c.ok && !c.body.empty()) {
        // An ASSERT, so that BlockBytes is not reached with a null handle.
        ASSERT_NE(block_, nullptr);
        EXPECT_EQ(length_, c.body.size());
        EXPECT_EQ(BlockBytes(block_, length_), c.body);
    } else {
        EXPECT_EQ(block_, nullptr) << "no block may be handed out";
        EXPECT_EQ(length_, 0u);
    }
}

// Among the 2xx statuses only 200 counts, so 201 and 204 fail, while 304 succeeds. After a
// redirect the last answer decides: 302 to a 200 succeeds, 301 to a 404 fails. Gzip is refused
// only when there is a body, and also when it stands in a second Content-Encoding line.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpGetStatus,
    ::testing::Values(
        StatusCase{"OkWithBody", L"/status/200?body=hello", true, "hello"},
        StatusCase{"OkEmpty", L"/status/200", true, ""},
        StatusCase{"NotModifiedEmpty", L"/status/304", true, ""},
        StatusCase{"NotFoundWithPage", L"/status/404?body=%3Chtml%3Emissing%3C%2Fhtml%3E", false,
                   ""},
        StatusCase{"ServerError", L"/status/500?body=oops", false, ""},
        StatusCase{"CreatedIsNotOk", L"/status/201?body=made", false, ""},
        StatusCase{"NoContentIsNotOk", L"/status/204", false, ""},
        StatusCase{"RedirectFollowed", L"/redirect/302?to=%2Fstatus%2F200%3Fbody%3Dthere", true,
                   "there"},
        StatusCase{"RedirectToNotFound", L"/redirect/301?to=%2Fstatus%2F404%3Fbody%3Dx", false,
                   ""},
        StatusCase{"Chunked", L"/chunked?part=chunk+one,&part=+chunk+two&trailer=X-T:1", true,
                   "chunk one, chunk two"},
        StatusCase{"Gzip", L"/status/200?body=%1F%8B&header=Content-Encoding:gzip", false, ""},
        StatusCase{"GzipAmongOthers",
                   L"/status/200?body=x&header=Content-Encoding:br&header=Content-Encoding:gzip",
                   false, ""},
        StatusCase{"GzipButEmpty", L"/status/304?header=Content-Encoding:gzip", true, ""},
        StatusCase{"OtherEncodingKept", L"/status/200?body=x&header=Content-Encoding:identity",
                   true, "x"}));

TEST_F(HttpGet, TheBodyComesInAMovableBlockOfItsLength) {
    ASSERT_TRUE(Get(L"/stream?length=100000"));
    ASSERT_NE(block_, nullptr);
    EXPECT_EQ(length_, 100000u);
    // GlobalAlloc may round a block up, so its size is only a lower bound check; length_ holds the
    // exact count.
    EXPECT_GE(::GlobalSize(block_), 100000u);
    // A fixed block is its own address; a movable one is a handle to it.
    void* bytes = ::GlobalLock(block_);
    EXPECT_NE(bytes, static_cast<void*>(block_));
    ::GlobalUnlock(block_);
    EXPECT_TRUE(BlockBytes(block_, length_) == StreamPattern(100000));
}

TEST_F(HttpGet, ASilentPeerTimesOut) {
    // Replaces the default time-out so that the test waits 300 ms and not the full default.
    EXPECT_FALSE(Get(L"/stall", 300));
    EXPECT_EQ(block_, nullptr);
}

// 60000 of the 100000 announced bytes do arrive, but a partial body must not reach the caller.
TEST_F(HttpGet, APeerClosingInTheBodyGivesNothing) {
    EXPECT_FALSE(Get(L"/drop?length=100000&send=60000"));
    EXPECT_EQ(block_, nullptr);
    EXPECT_EQ(length_, 0u);
}

TEST_F(HttpGet, BodiesOverTheCapAreRefused) {
    // Announced too long: refused from the head alone.
    EXPECT_FALSE(Get(FormatW(L"/stream?length=%u", static_cast<unsigned>(kHttpMaxBodyBytes + 1))));
    // Also needed for the next Get, which overwrites the handle.
    EXPECT_EQ(block_, nullptr);
    // Unannounced: refused once the stream passes the cap.
    EXPECT_FALSE(Get(FormatW(L"/stream?length=%u&framing=close",
                             static_cast<unsigned>(kHttpMaxBodyBytes + 1))));
    EXPECT_EQ(block_, nullptr);
}

TEST_F(HttpGet, AddressesWithLineBreaksAreRefusedUnsent) {
    EXPECT_FALSE(Get(L"/status/200?body=x\r\nX-Injected: 1"));
    EXPECT_FALSE(Get(L"/status/200?body=x\nX-Injected: 1"));
    EXPECT_EQ(block_, nullptr);
    // Both addresses are covered by this count, whereas block_ shows the second call only.
    EXPECT_EQ(ReadStats(peer_).requests, 0);
}

// Calls the function directly because Get passes its target through Url, which builds the peer's
// own address. The port is the live peer's, so the refusal cannot come from a missing listener.
TEST_F(HttpGet, HttpsIsNotSpoken) {
    HGLOBAL block = nullptr;
    DWORD length = 0;
    EXPECT_FALSE(HttpGetToMemory(FormatW(L"https://127.0.0.1:%u/status/200?body=x",
                                         static_cast<unsigned>(peer_.port())),
                                 &block, &length));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(ReadStats(peer_).requests, 0);
}

}  // namespace
}  // namespace vexo::test
