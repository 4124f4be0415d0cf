// Throttles, the request log, several seeds at once, and the server's life:
// started and ended by the launcher, ended by a closed lifeline.
#include "tests/seed/seed_fixture.h"

#include "platform/text.h"

namespace vexo::test {
namespace {

// Adds nothing to SeedTest. It only gives these tests a suite name of their own while they use the
// fixture's server, media and hash.
class SeedControl : public SeedTest {};

TEST_F(SeedControl, ThrottlesAreReportedAsTheyAreApplied) {
    seed::SeedOptions o;
    o.rate = 200000;
    StartSeed(o);
    Json state = GetJson("/control");
    EXPECT_EQ(state["rate"].Int(), 200000);
    EXPECT_EQ(state["total_rate"].Int(), 0);
    HttpReply first = GetRange("0-9999");
    EXPECT_EQ(first.Header("x-seed-rate"), "200000");
    EXPECT_EQ(first.Header("x-seed-total-rate"), "0");

    // Changes both limits on the running server. The reply carries the new state, so it is checked
    // without asking for /control again.
    state = Control(R"({"rate": 40000, "total_rate": 150000})");
    EXPECT_EQ(state["rate"].Int(), 40000);
    EXPECT_EQ(state["total_rate"].Int(), 150000);
    // Both ends of a range count: 10000-29999 is 29999 - 10000 + 1 = 20000 bytes, the length given
    // to substr below.
    HttpReply second = GetRange("10000-29999");
    EXPECT_EQ(second.Header("x-seed-rate"), "40000");
    EXPECT_EQ(second.Header("x-seed-total-rate"), "150000");
    EXPECT_TRUE(second.complete);
    // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so that a mismatch does not print thousands
    // of media bytes.
    EXPECT_TRUE(second.body == media_.substr(10000, 20000)) << "throttled, not damaged";

    // Two entries, although /control was used as well: only the range requests count. Each entry
    // holds the rate in force for its own request, so the first still says 200000 after the
    // change.
    Json log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["rate"].Int(), 200000);
    EXPECT_EQ(log[1]["rate"].Int(), 40000);
    EXPECT_EQ(log[1]["total_rate"].Int(), 150000);
    EXPECT_EQ(second.Header("x-seed-request"), "2");
}

TEST_F(SeedControl, LogListsDataRequestsInOrderWithTheirRanges) {
    StartSeed();
    GetRange("0-99");
    Get("/manifest");  // not a data request: not logged
    Fetch(seed_.port(), "HEAD", "/hash/" + hash_);
    // An open range runs to the last byte. The media is 600000 bytes long, so this is
    // 599000-599999, 1000 bytes.
    GetRange("599000-");
    // Forty hex digits, the length of a SHA-1 hash, but no known task. The 404 still gets a log
    // entry.
    Get("/hash/" + std::string(40, 'f'));
    Json log = Log();
    ASSERT_EQ(log.size(), 4u);
    struct Want {
        const char* method;
        int status;
        int64_t from, to;  // -1: no range
        int64_t sent;
    };
    const Want want[] = {{"GET", 206, 0, 99, 100},
                         {"HEAD", 200, -1, -1, 0},
                         {"GET", 206, 599000, 599999, 1000},
                         {"GET", 404, -1, -1, 0}};
    // Ids count from 1 in the order of the requests, so entry i has id i + 1.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Json& e = log[i];
        EXPECT_EQ(e["id"].Int(), static_cast<int64_t>(i + 1));
        EXPECT_EQ(e["method"].Str(), want[i].method);
        EXPECT_EQ(e["status"].Int(), want[i].status);
        EXPECT_EQ(e["range"].IsNull(), want[i].from < 0);
        if (want[i].from >= 0) {
            EXPECT_EQ(e["range"][0].Int(), want[i].from);
            EXPECT_EQ(e["range"][1].Int(), want[i].to);
        }
        EXPECT_EQ(e["bytes_sent"].Int(), want[i].sent);
        EXPECT_TRUE(e["done"].Bool());
    }
    EXPECT_EQ(log[0]["hash"].Str(), hash_);
    EXPECT_EQ(log[0]["range_header"].Str(), "bytes=0-99");
    Control(R"({"clear_log": true})");
    EXPECT_EQ(Log().size(), 0u);
}

TEST_F(SeedControl, SeveralSeedsServeTheSameTaskAndLogTheirOwnRequests) {
    StartSeed();
    seed::SeedServer second;
    std::wstring error;
    seed::SeedOptions o;
    // The same file as the fixture's, so the second server answers to the same hash_.
    o.files.push_back(dir_.File(L"media.bin"));
    ASSERT_TRUE(second.Start(o, &error)) << ToBytes(error, CP_UTF8);
    ASSERT_NE(second.port(), seed_.port());
    GetRange("0-262143");
    // The 262144 bytes right after those asked of the first server. Different ranges make an entry
    // in the wrong log visible.
    HttpReply other = Fetch(second.port(), "GET", "/hash/" + hash_, "Range: bytes=262144-524287\r\n");
    EXPECT_TRUE(other.body == media_.substr(262144, 262144));
    Json mine = Log();
    Json theirs;
    // Log() asks only the fixture's server, so the second log is fetched and parsed by hand. The
    // entries lie under "requests" here.
    ASSERT_TRUE(Json::Parse(Fetch(second.port(), "GET", "/log").body, &theirs));
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs["requests"].size(), 1u);
    EXPECT_EQ(mine[0]["range"][0].Int(), 0);
    EXPECT_EQ(theirs["requests"][0]["range"][0].Int(), 262144);
}

// Each test makes its server as a local, which is destroyed before dir_, the folder its file lies
// in.
class SeedLife : public ::testing::Test {
protected:
    TempDir dir_;
};

bool Listening(unsigned short port) {
    return static_cast<bool>(seed::ConnectLoopback(port, 2000));
}

TEST_F(SeedLife, StopEndsTheServerAndFreesItsPort) {
    ASSERT_TRUE(WriteFileBytes(dir_.File(L"a.bin"), MediaBytes(100, 1)));
    seed::SeedServer server;
    seed::SeedOptions o;
    o.files.push_back(dir_.File(L"a.bin"));
    std::wstring error;
    ASSERT_TRUE(server.Start(o, &error)) << ToBytes(error, CP_UTF8);
    // Copied now because it is still needed after Stop, whatever port() returns by then.
    unsigned short port = server.port();
    EXPECT_TRUE(Listening(port));
    EXPECT_EQ(server.BaseUrl(), L"http://127.0.0.1:" + std::to_wstring(port));
    server.Stop();
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(Listening(port));
    // The server's last message tells how it ended. This one stands for Stop, the next test
    // expects the one for a closed lifeline.
    EXPECT_NE(server.Output().find("ended (POST /quit)"), std::string::npos) << server.Output();
}

TEST_F(SeedLife, ClosingTheLifelineEndsTheServer) {
    ASSERT_TRUE(WriteFileBytes(dir_.File(L"a.bin"), MediaBytes(100, 1)));
    seed::SeedServer server;
    seed::SeedOptions o;
    o.files.push_back(dir_.File(L"a.bin"));
    std::wstring error;
    ASSERT_TRUE(server.Start(o, &error)) << ToBytes(error, CP_UTF8);
    unsigned short port = server.port();
    {
        // A second lifeline, as if another process held the server.
        HttpConnection line;
        ASSERT_TRUE(line.Connect(port));
        ASSERT_TRUE(line.Send("GET", "/lifeline"));
        HttpReply r;
        // Waiting for the reply makes sure the server has accepted the lifeline before it is
        // closed. Otherwise the close could come before the request was handled.
        ASSERT_TRUE(line.ReadHead(&r));
        EXPECT_EQ(r.status, 200);
    }  // closed here, as when its holder dies
    bool listening = true;
    // The server notices the close in its own time, so the port is polled. The loop ends at the
    // first failed connection and sleeps 20 ms after each successful one, so it gives up after 250
    // * 20 ms = 5 seconds or more.
    for (int i = 0; i < 250 && listening; ++i) {
        listening = Listening(port);
        if (listening) ::Sleep(20);
    }
    EXPECT_FALSE(listening);
    server.Stop();  // finds the server gone and returns
    EXPECT_NE(server.Output().find("ended (lifeline closed)"), std::string::npos) << server.Output();
}

TEST_F(SeedLife, StartFailsWithTheServersReasonWhenAFileIsMissing) {
    seed::SeedServer server;
    seed::SeedOptions o;
    o.files.push_back(dir_.File(L"missing.bin"));
    std::wstring error;
    EXPECT_FALSE(server.Start(o, &error));
    EXPECT_FALSE(server.running());
    // The error must name the file, not just say that the start failed.
    EXPECT_NE(error.find(L"missing.bin"), std::wstring::npos) << ToBytes(error, CP_UTF8);
}

TEST_F(SeedLife, StartFailsWhenTheScriptIsMissing) {
    seed::SeedServer server;
    seed::SeedOptions o;
    o.script = L"/nonexistent/seed_server.py";
    // Limits how long Start may wait for a server that cannot come up.
    o.startTimeoutMs = 3000;
    std::wstring error;
    EXPECT_FALSE(server.Start(o, &error));
    EXPECT_NE(error.find(L"did not start"), std::wstring::npos) << ToBytes(error, CP_UTF8);
}

TEST(SeedPaths, WindowsPathsBecomeUnixPathsAndUnixPathsStay) {
    EXPECT_EQ(seed::UnixPath(L"/usr/bin/python3"), L"/usr/bin/python3");
    EXPECT_EQ(seed::UnixPath(L"Z:\\usr\\bin\\python3"), L"/usr/bin/python3");
    // Where drive C lies differs between machines, so only the two ends of the result are checked:
    // a leading slash and the 8 characters of "/windows".
    std::wstring temp = seed::UnixPath(L"C:\\windows");
    EXPECT_EQ(temp.front(), L'/');
    EXPECT_EQ(temp.substr(temp.size() - 8), L"/windows");
    EXPECT_EQ(seed::DefaultSeedScript().substr(seed::DefaultSeedScript().size() - 26),
              L"/tools/seed/seed_server.py");
}

}  // namespace
}  // namespace vexo::test
