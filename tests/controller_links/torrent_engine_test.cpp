// A torrent link added to the network engine stand-in (VexoNet.dll, loaded
// from an install folder of the test and started with a terminal held
// open): the torrent comes from a loopback server of the test, the engine
// asks for more room for its answer, and the task is the torrent's.
#include "controller/links/torrent_file.h"

#include "platform/text.h"
#include "standins/net/sha1.h"
#include "tests/controller_links/reply_server.h"
#include "tests/net/net_install.h"
#include "tests/net/terminal_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vexo {
namespace {

std::string Bencoded(const std::string& text) { return std::to_string(text.size()) + ":" + text; }

// One file of 1000 bytes in one 262144-byte piece; its web seed refuses
// connections, which the engine only retries in the background.
const std::string kInfo = "d6:lengthi1000e4:name9:movie.bin12:piece lengthi262144e6:pieces" +
                          Bencoded(std::string(20, 'a')) + "e";
const std::string kTorrent =
    "d4:info" + kInfo + "8:url-list" + Bencoded("http://127.0.0.1:1/movie.bin") + "e";

std::vector<std::string> LogLines(const std::wstring& path, const std::string& call) {
    std::vector<std::string> lines;
    std::istringstream log(test::ReadFileBytes(path));
    for (std::string line; std::getline(log, line);)
        if (line.find("\"call\":\"" + call + "\"") != std::string::npos) lines.push_back(line);
    return lines;
}

class TorrentOverEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"VEXO_NET_LOG", LogPath().c_str());
        ASSERT_TRUE(terminal_.Ensure(20000)) << "no terminal window";
        ASSERT_TRUE(install_.WriteIni("[downloads]\r\npath=" + ToBytes(install_.Downloads(), CP_UTF8) +
                                      "\r\n[net]\r\ntimeout_ms=1500\r\n"));
        ASSERT_TRUE(install_.Load()) << "VexoNet.dll did not load from the install folder";
        ASSERT_EQ(install_.engine()->Start(), kEngineOk);
    }
    void TearDown() override {
        install_.Unload();
        ::SetEnvironmentVariableW(L"VEXO_NET_LOG", nullptr);
    }
    std::wstring LogPath() const { return temp_.File(L"net_log.jsonl"); }

    test::TempDir temp_;
    test::TerminalKeeper terminal_;
    test::NetInstall install_;
};

TEST_F(TorrentOverEngine, TheTorrentsTaskIsAddedAfterTheEngineAsksForRoom) {
    test::ReplyServer server(200, kTorrent);
    ASSERT_TRUE(server.running());
    std::wstring kept;
    {
        const TorrentLinkTask got =
            AddTorrentLink(*install_.engine(), server.Url(L"/t/movie.torrent"), temp_.path());
        ASSERT_TRUE(got.task.added);
        const std::string infoHash = net::Sha1Hex(kInfo.data(), kInfo.size());
        EXPECT_EQ(got.task.taskHash, infoHash);
        EXPECT_EQ(got.task.finishedItem, infoHash);
        kept = got.file.path();
        EXPECT_EQ(kept, temp_.File(L"movie.torrent"));
        EXPECT_EQ(test::ReadFileBytes(kept), kTorrent);
    }
    EXPECT_FALSE(test::FileExists(kept));

    // The head alone first; then the room the engine named for the item's name.
    const std::vector<std::string> calls = LogLines(LogPath(), "AddTorrentTask");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("\"size\":" + std::to_string(sizeof(TorrentTaskResult))), std::string::npos)
        << calls[0];
    EXPECT_NE(calls[0].find("\"result\":" + std::to_string(kNetBufferTooSmall)), std::string::npos)
        << calls[0];
    EXPECT_NE(calls[1].find("\"result\":0"), std::string::npos) << calls[1];
}

TEST_F(TorrentOverEngine, ATorrentTheEngineCannotUseLeavesNothing) {
    test::ReplyServer server(200, "this is no torrent");
    ASSERT_TRUE(server.running());
    const TorrentLinkTask got =
        AddTorrentLink(*install_.engine(), server.Url(L"/t/bad.torrent"), temp_.path());
    EXPECT_FALSE(got.task.added);
    EXPECT_FALSE(test::FileExists(temp_.File(L"bad.torrent")));
    EXPECT_EQ(LogLines(LogPath(), "AddTorrentTask").size(), 1u);
}

}  // namespace
}  // namespace vexo
