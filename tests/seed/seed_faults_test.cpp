// Fault switches: dropped connections, short bodies, corrupted bytes and
// stalls, each visible to the client and recorded in the request log.
#include "tests/seed/seed_fixture.h"

#include <set>

namespace vexo::test {
namespace {

// Gives the file offsets at which `got` differs from `want`, where `base` is the file offset of
// their first byte. Only the common length is compared, so a body cut short does not count as
// corrupted.
std::set<size_t> Flipped(const std::string& got, const std::string& want, size_t base) {
    std::set<size_t> out;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] != want[i]) {
            // A corrupted byte must be the exact complement, 0x41 becoming 0xBE; the mask drops
            // the upper bits that integer promotion adds.
            EXPECT_EQ(static_cast<unsigned char>(got[i]), static_cast<unsigned char>(~want[i] & 0xFF));
            out.insert(base + i);
        }
    }
    return out;
}

// An entry without a "faults" list gives an empty vector, because the lookup yields null, which
// has no items.
std::vector<std::string> Faults(const Json& entry) {
    std::vector<std::string> out;
    for (const Json& f : entry["faults"].items()) out.push_back(f.Str());
    return out;
}

using Names = std::vector<std::string>;

// The server is a member of the fixture, so each test starts its own, with no armed faults or log
// entries from another test.
class SeedFaults : public SeedTest {
protected:
    void SetUp() override { StartSeed(); }
};

TEST_F(SeedFaults, DropClosesTheConnectionMidBodyForTheNextReplyOnly) {
    Control(R"({"faults": {"drop_after": {"bytes": 1000, "times": 1}}})");
    HttpReply dropped = GetRange("0-99999");
    EXPECT_EQ(dropped.status, 206);
    EXPECT_EQ(dropped.ContentLength(), 100000);
    // The header still promises 100000 bytes, so the client can tell the loss only by counting
    // what arrived.
    EXPECT_FALSE(dropped.complete);
    EXPECT_TRUE(dropped.body == media_.substr(0, 1000));
    HttpReply again = GetRange("0-99999");
    EXPECT_TRUE(again.complete);
    EXPECT_TRUE(again.body == media_.substr(0, 100000));
    Json log = Log();
    // Two entries for two range requests: the POST to /control is not in the log.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Faults(log[0]), Names{"drop_after"});
    EXPECT_EQ(log[0]["bytes_sent"].Int(), 1000);
    EXPECT_EQ(Faults(log[1]), Names{});
    EXPECT_EQ(GetJson("/control")["faults"].size(), 0u) << "used up";
}

TEST_F(SeedFaults, ShortBodyKeepsTheAnnouncedLength) {
    Control(R"({"faults": {"short": 100}})");
    // The fault has no "times", so it must hit both replies; each loses the last 100 of its 5000
    // bytes.
    for (int i = 0; i < 2; ++i) {
        HttpReply r = GetRange("5000-9999");
        EXPECT_EQ(r.status, 206);
        EXPECT_EQ(r.ContentLength(), 5000);
        EXPECT_EQ(r.Header("content-range"), "bytes 5000-9999/600000");
        EXPECT_FALSE(r.complete);
        EXPECT_TRUE(r.body == media_.substr(5000, 4900)) << "until cleared, every reply";
    }
    Control(R"({"faults": {"short": null}})");
    EXPECT_TRUE(GetRange("5000-9999").complete);
}

TEST_F(SeedFaults, CorruptionFlipsTheRangeStartAndEvery4096thByteOnce) {
    Control(R"({"faults": {"corrupt": {"times": 1}}})");
    HttpReply bad = GetRange("4000-12999");
    ASSERT_TRUE(bad.complete);
    // 4000 is the start of the range; the others are the multiples of 4096 up to 12999, counted
    // from the start of the file and not of the range. The next one, 16384, lies outside.
    EXPECT_EQ(Flipped(bad.body, media_.substr(4000, 9000), 4000),
              (std::set<size_t>{4000, 4096, 8192, 12288}));
    HttpReply good = GetRange("4000-12999");
    EXPECT_TRUE(good.body == media_.substr(4000, 9000)) << "fetched again, clean";
    Json log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Faults(log[0]), Names{"corrupt"});
    EXPECT_EQ(Faults(log[1]), Names{});
    EXPECT_EQ(log[0]["range"][0].Int(), log[1]["range"][0].Int());
}

TEST_F(SeedFaults, CorruptionAtAnOffsetHitsOnlyRangesThatHoldIt) {
    Control(R"({"faults": {"corrupt": {"offset": 300001}}})");
    HttpReply whole = Get("/hash/" + hash_);
    EXPECT_EQ(Flipped(whole.body, media_, 0), std::set<size_t>{300001});
    // This range ends before offset 300001, so its bytes must arrive unchanged.
    EXPECT_TRUE(GetRange("0-299999").body == media_.substr(0, 300000));
    Json log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Faults(log[0]), Names{"corrupt"});
    EXPECT_EQ(Faults(log[1]), Names{}) << "the fault was armed but met nothing";
}

TEST_F(SeedFaults, StallHoldsTheReplyOpenUntilReleased) {
    Control(R"({"faults": {"stall": {"after": 5000}}})");
    HttpConnection c;
    ASSERT_TRUE(c.Connect(seed_.port()));
    ASSERT_TRUE(c.Send("GET", "/hash/" + hash_));
    HttpReply r;
    ASSERT_TRUE(c.ReadHead(&r));
    // Reading stops at exactly 5000 because the server sends no more until released; ReadBody
    // itself could overshoot.
    c.ReadBody(&r, 5000);
    ASSERT_EQ(r.body.size(), 5000u);
    // The server says the reply is stalled, exactly at the stall point.
    Json state;
    // The client may hold the 5000 bytes before the server reports the stall, so the state is
    // polled up to 500 times with 20 ms pauses, about 10 seconds. The first test passes because a
    // null value reads as 0.
    for (int i = 0; i < 500 && state["stalled"].Int() != 1; ++i) {
        state = GetJson("/control");
        if (state["stalled"].Int() != 1) ::Sleep(20);
    }
    ASSERT_EQ(state["stalled"].Int(), 1);
    Json log = Log();
    EXPECT_EQ(log[0]["bytes_sent"].Int(), 5000);
    EXPECT_FALSE(log[0]["done"].Bool());
    EXPECT_EQ(Faults(log[0]), Names{"stall"});

    Control(R"({"faults": {"stall": false}})");
    // Continues the same reply: the body already holds 5000 bytes, and ReadBody adds the rest up
    // to the announced length.
    c.ReadBody(&r);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.body == media_) << "released, the rest follows unharmed";
    EXPECT_EQ(GetJson("/control")["stalled"].Int(), 0);
}

TEST_F(SeedFaults, UnknownFaultsAndBadControlBodiesAreRefusedAndChangeNothing) {
    // A recognisable rate is set first, so that a refused body that still altered the state would
    // show up below.
    Control(R"({"rate": 7777})");
    for (const char* body : {R"({"faults": {"explode": true}})", "not json", "[1, 2]",
                             R"({"rate": -1})", R"({"faults": {"drop_after": {}}})"}) {
        HttpReply r = Fetch(seed_.port(), "POST", "/control", "", body);
        EXPECT_EQ(r.status, 400) << body;
    }
    Json state = GetJson("/control");
    EXPECT_EQ(state["rate"].Int(), 7777);
    EXPECT_EQ(state["faults"].size(), 0u);
}

// Has no SetUp that starts the server, because the test has to pass its own flags to StartSeed.
class SeedStartupFaults : public SeedTest {};

TEST_F(SeedStartupFaults, FlagsArmFaultsFromTheFirstRequest) {
    seed::SeedOptions o;
    // Both faults are limited to one use, so they meet in the first reply and the second is whole.
    o.extraArgs = {L"--drop-after", L"2000", L"--corrupt-offset", L"10", L"--fault-times", L"1"};
    StartSeed(o);
    HttpReply first = Get("/hash/" + hash_);
    EXPECT_FALSE(first.complete);
    EXPECT_EQ(Flipped(first.body, media_.substr(0, 2000), 0), std::set<size_t>{10});
    EXPECT_EQ(first.body.size(), 2000u);
    HttpReply second = Get("/hash/" + hash_);
    EXPECT_TRUE(second.complete);
    EXPECT_TRUE(second.body == media_);
}

}  // namespace
}  // namespace vexo::test
