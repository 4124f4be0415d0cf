// Serving a task's bytes: ranges, whole files, HEAD, hashes and connections.
#include "tests/seed/seed_fixture.h"

namespace vexo::test {
namespace {

class SeedRange : public SeedTest {
protected:
    void SetUp() override { StartSeed(); }
};

TEST_F(SeedRange, RangesGetTheirSliceAndTheRightStatus) {
    // One request and its expected reply; `start` and `length` give the slice of the media that
    // the body must equal.
    struct Case {
        const char* range;  // "" for no Range header
        int status;
        const char* contentRange;
        size_t start, length;
    };
    // Both ends of a range are inclusive, so 0-99 is 100 bytes. A suffix counts from the end: -16
    // starts at 600000 - 16 = 599984. An end past the file is cut to 599999, while a start at
    // 600000 has no byte to give and gets 416.
    const Case cases[] = {
        {"0-99", 206, "bytes 0-99/600000", 0, 100},
        {"599990-", 206, "bytes 599990-599999/600000", 599990, 10},
        {"-16", 206, "bytes 599984-599999/600000", 599984, 16},
        {"1000-999999", 206, "bytes 1000-599999/600000", 1000, 599000},
        {"262144-524287", 206, "bytes 262144-524287/600000", 262144, 262144},
        {"", 200, "", 0, 600000},
        {"600000-", 416, "bytes */600000", 0, 0},
        {"-0", 416, "bytes */600000", 0, 0},
        {"0-1,5-9", 200, "", 0, 600000},  // several ranges: the whole file
        {"9-5", 200, "", 0, 600000},      // not a range: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        HttpReply r = *c.range ? GetRange(c.range) : Get("/hash/" + hash_);
        EXPECT_EQ(r.status, c.status);
        // A missing header reads as "", which is what the 200 cases expect.
        EXPECT_EQ(r.Header("content-range"), c.contentRange);
        EXPECT_EQ(r.ContentLength(), static_cast<long long>(c.length));
        // Holds for the 416 cases too, since ReadBody expects no bytes there.
        EXPECT_TRUE(r.complete);
        EXPECT_TRUE(r.body == media_.substr(c.start, c.length)) << "wrong bytes";
        EXPECT_EQ(r.Header("accept-ranges"), "bytes");
    }
}

TEST_F(SeedRange, HeadSendsTheHeadersOfTheReplyAndNoBody) {
    HttpConnection c;
    ASSERT_TRUE(c.Connect(seed_.port()));
    HttpReply head;
    ASSERT_TRUE(c.Request("HEAD", "/hash/" + hash_, &head, "Range: bytes=10-19\r\n"));
    EXPECT_EQ(head.status, 206);
    // The length is that of the body a GET would get, although none follows.
    EXPECT_EQ(head.ContentLength(), 10);
    EXPECT_EQ(head.Header("content-range"), "bytes 10-19/600000");
    // Had HEAD sent a body, it would show up in front of the next reply.
    HttpReply get;
    ASSERT_TRUE(c.Request("GET", "/hash/" + hash_, &get, "Range: bytes=10-19\r\n"));
    EXPECT_EQ(get.status, 206);
    EXPECT_TRUE(get.body == media_.substr(10, 10));
}

TEST_F(SeedRange, OneConnectionServesRequestAfterRequest) {
    HttpConnection c;
    ASSERT_TRUE(c.Connect(seed_.port()));
    for (size_t start : {0u, 300000u, 599000u}) {
        HttpReply r;
        // The end is inclusive, so start + 999 asks for 1000 bytes; the last range ends at 599999,
        // the final byte of the file.
        std::string range = "Range: bytes=" + std::to_string(start) + "-" +
                            std::to_string(start + 999) + "\r\n";
        ASSERT_TRUE(c.Request("GET", "/hash/" + hash_, &r, range)) << start;
        EXPECT_EQ(r.status, 206);
        EXPECT_TRUE(r.body == media_.substr(start, 1000)) << start;
    }
    Json log = Log();
    ASSERT_EQ(log.size(), 3u);
    // Equal client ports show that the first and third requests used one socket. Log itself
    // connects separately and adds no entry.
    EXPECT_EQ(log[0]["client_port"].Int(), log[2]["client_port"].Int()) << "the same connection";
}

TEST_F(SeedRange, HashesMatchWithoutRegardToCaseAndUnknownOnesAreRefused) {
    std::string upper = hash_;
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    HttpReply r = Get("/hash/" + upper, "Range: bytes=0-9\r\n");
    EXPECT_EQ(r.status, 206);
    EXPECT_TRUE(r.body == media_.substr(0, 10));
    // 40 hex digits are a well-formed hash, so an unknown one gives 404; a wrong length or a
    // letter such as "g" gives 400.
    EXPECT_EQ(Get("/hash/" + std::string(40, '0')).status, 404);
    EXPECT_EQ(Get("/hash/" + hash_.substr(1)).status, 400) << "39 characters";
    EXPECT_EQ(Get("/hash/" + std::string(40, 'g')).status, 400);
    EXPECT_EQ(Get("/nothing").status, 404);
}

}  // namespace
}  // namespace vexo::test
