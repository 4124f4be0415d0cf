// Torrent links: the room for the engine's answer grows as it asks, the
// torrent is downloaded from a loopback server of the test into a folder of
// its own, and only the file this code made is ever deleted.
#include "controller/links/torrent_file.h"

#include "platform/handle.h"
#include "tests/controller_links/reply_server.h"
#include "tests/controller_links/torrent_engine_fake.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// The room offered on the first call, as an int because the engine takes the size through an int
// pointer.
constexpr int kHead = sizeof(TorrentTaskResult);
// This hash and the item below repeat the defaults of TorrentAnswer, so a script entry with only a
// result and a size yields them.
const std::string kHash = "0123456789ABCDEF0123456789ABCDEF01234567";
const std::string kItem = "ITEM0123456789ABCDEF0123456789ABCDEF0123";
const std::string kTorrent = "d4:infod6:lengthi1e4:name1:a12:piece lengthi16384e6:pieces20:"
                             "aaaaaaaaaaaaaaaaaaaae8:url-list20:http://127.0.0.1:1/ae";

// Skipping directories also drops the "." and ".." entries, so an empty result means no files; a
// folder that can't be searched gives the same.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return names;
    // FindFirstFileW has already delivered the first entry, so it is handled before the next one
    // is asked for.
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (::FindNextFileW(find.get(), &data));
    return names;
}

TEST(TorrentTask, TheRoomGrowsToWhatTheEngineAsksFor) {
    // Each row pairs the engine's answers with the sizes it must be offered. In "never enough" the
    // ninth answer goes unused: the eighth call, given 700, is the last, although 800 is asked
    // for. In the rows that ask for no more room, or for too much, a success waits as the second
    // answer, so a wrong retry would show up as an added task.
    const struct {
        const char* label;
        std::vector<test::TorrentAnswer> script;
        bool added;
        std::vector<int> sizesGiven;
    } cases[] = {
        {"at once", {{kEngineOk, kHead}}, true, {kHead}},
        {"twice larger", {{kNetBufferTooSmall, 200}, {kNetBufferTooSmall, 5000}, {kEngineOk, 5000}},
         true, {kHead, 200, 5000}},
        {"never enough",
         {{kNetBufferTooSmall, 100}, {kNetBufferTooSmall, 200}, {kNetBufferTooSmall, 300},
          {kNetBufferTooSmall, 400}, {kNetBufferTooSmall, 500}, {kNetBufferTooSmall, 600},
          {kNetBufferTooSmall, 700}, {kNetBufferTooSmall, 800}, {kNetBufferTooSmall, 900}},
         false, {kHead, 100, 200, 300, 400, 500, 600, 700}},
        {"no more than given", {{kNetBufferTooSmall, kHead}, {kEngineOk, kHead}}, false, {kHead}},
        {"smaller", {{kNetBufferTooSmall, 10}, {kEngineOk, kHead}}, false, {kHead}},
        {"past the bound", {{kNetBufferTooSmall, kTorrentResultMaxBytes + 1}, {kEngineOk, kHead}},
         false, {kHead}},
        {"refused", {{kNetAddRefused, kHead}}, false, {kHead}},
        {"unavailable", {{kNetAddUnavailable, kHead}}, false, {kHead}},
    };
    for (const auto& c : cases) {
        test::TorrentEngineFake engine(c.script);
        const TorrentTask task = AddTorrentFile(engine, L"C:\\t\\movie.torrent");
        EXPECT_EQ(task.added, c.added) << c.label;
        std::vector<int> given;
        for (const test::TorrentCall& call : engine.calls()) {
            given.push_back(call.size);
            EXPECT_EQ(call.path, L"C:\\t\\movie.torrent") << c.label;
        }
        // Comparing the whole list checks the number of calls as well as the room given on each.
        EXPECT_EQ(given, c.sizesGiven) << c.label;
        if (c.added) {
            EXPECT_EQ(task.taskHash, kHash) << c.label;
            EXPECT_EQ(task.finishedItem, kItem) << c.label;
        }
    }
}

TEST(TorrentTask, AnAnswerWithoutATaskHashIsNoTask) {
    // Five characters that the fake pads with zeros, 39 good ones and a blank, and forty zero
    // bytes, which need the sized constructor because a literal would end at the first zero.
    const std::string hashes[] = {"short", std::string(39, 'A') + " ", std::string(40, '\0')};
    for (const std::string& hash : hashes) {
        // The engine reports success here, so the hash alone decides that there is no task.
        test::TorrentEngineFake engine({{kEngineOk, kHead, hash}});
        const TorrentTask task = AddTorrentFile(engine, L"C:\\t\\movie.torrent");
        EXPECT_FALSE(task.added) << hash;
        EXPECT_EQ(task.taskHash, "") << hash;
    }
}

TEST(TorrentLink, TheDownloadIsAddedAndKeptUntilTheCallerLetsGo) {
    test::ReplyServer server(200, kTorrent);
    ASSERT_TRUE(server.running());
    test::TempDir folder;
    // The first answer asks for 300 bytes, so the file has to stay in place across both calls.
    test::TorrentEngineFake engine({{kNetBufferTooSmall, 300}, {kEngineOk, 300}});
    {
        // The result owns the downloaded file; the inner scope ends its life so that the check
        // after it sees the deletion.
        const TorrentLinkTask got =
            AddTorrentLink(engine, server.Url(L"/files/Movie.torrent?x=1"), folder.path());
        EXPECT_TRUE(got.task.added);
        EXPECT_EQ(got.task.taskHash, kHash);
        EXPECT_EQ(got.task.finishedItem, kItem);
        EXPECT_EQ(got.file.path(), folder.File(L"Movie.torrent"));
        ASSERT_EQ(engine.calls().size(), 2u);
        EXPECT_EQ(engine.calls()[0].path, folder.File(L"Movie.torrent"));
        // Recorded while the call ran, which shows that the file was complete and readable before
        // the engine was given its path.
        EXPECT_EQ(engine.calls()[0].content, kTorrent);
        EXPECT_EQ(test::ReadFileBytes(folder.File(L"Movie.torrent")), kTorrent);
        // The query is sent to the server as part of the target but is left out of the file name.
        EXPECT_EQ(server.Targets(), std::vector<std::string>{"/files/Movie.torrent?x=1"});
    }
    EXPECT_TRUE(FilesIn(folder.path()).empty());
}

TEST(TorrentLink, AFileOfTheSameNameIsNeverTouched) {
    test::ReplyServer server(200, kTorrent);
    ASSERT_TRUE(server.running());
    test::TempDir folder;
    // With the plain name and _1 both taken, the download has to go on to movie_2.torrent.
    ASSERT_TRUE(test::WriteFileBytes(folder.File(L"movie.torrent"), "someone else's"));
    ASSERT_TRUE(test::WriteFileBytes(folder.File(L"movie_1.torrent"), "and another"));
    test::TorrentEngineFake engine({{kEngineOk, kHead}});
    {
        const TorrentLinkTask got = AddTorrentLink(engine, server.Url(L"/movie.torrent"), folder.path());
        EXPECT_TRUE(got.task.added);
        EXPECT_EQ(got.file.path(), folder.File(L"movie_2.torrent"));
        EXPECT_EQ(test::ReadFileBytes(folder.File(L"movie_2.torrent")), kTorrent);
    }
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"movie.torrent")), "someone else's");
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"movie_1.torrent")), "and another");
    // Letting go of the result removes the numbered file only; the two that were there before keep
    // their content.
    EXPECT_FALSE(test::FileExists(folder.File(L"movie_2.torrent")));
}

TEST(TorrentLink, NothingIsLeftBehindWhenTheTaskIsNotAdded) {
    // The 404 carries a usable torrent as its body, so the status alone must stop it. Zero engine
    // calls show that a failed or empty download isn't handed on.
    const struct {
        const char* label;
        int status;
        std::string body;
        size_t engineCalls;
    } cases[] = {
        {"not found", 404, kTorrent, 0},
        {"empty", 200, "", 0},
        {"refused by the engine", 200, kTorrent, 1},
    };
    for (const auto& c : cases) {
        test::ReplyServer server(c.status, c.body);
        ASSERT_TRUE(server.running()) << c.label;
        test::TempDir folder;
        test::TorrentEngineFake engine({{kNetAddRefused, kHead}});
        const TorrentLinkTask got = AddTorrentLink(engine, server.Url(L"/movie.torrent"), folder.path());
        EXPECT_FALSE(got.task.added) << c.label;
        EXPECT_TRUE(got.file.path().empty()) << c.label;
        EXPECT_EQ(engine.calls().size(), c.engineCalls) << c.label;
        // Checked while the result is still alive, so the clean-up has to be done by the time
        // AddTorrentLink returns, not when the caller lets go.
        EXPECT_TRUE(FilesIn(folder.path()).empty()) << c.label;
    }
}

TEST(TorrentLink, WithoutAServerNothingIsAddedOrLeft) {
    const unsigned short port = test::UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    test::TempDir folder;
    // This engine would accept the torrent, so the failed download is what keeps the task from
    // being added.
    test::TorrentEngineFake engine({{kEngineOk, kHead}});
    const std::wstring link = L"http://127.0.0.1:" + std::to_wstring(port) + L"/movie.torrent";
    EXPECT_FALSE(AddTorrentLink(engine, link, folder.path()).task.added);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(FilesIn(folder.path()).empty());
}

}  // namespace
}  // namespace vexo
