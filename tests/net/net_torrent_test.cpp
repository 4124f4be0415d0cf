// Torrent tasks: a single-file torrent whose web seed is a seed server on
// this machine, with piece lengths below, at and above the map's piece.
#include "platform/text.h"
#include "standins/net/sha1.h"
#include "tests/net/download_fixture.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

std::string Bytes(const std::string& s) { return std::to_string(s.size()) + ":" + s; }

// The digests are joined as raw 20-byte values, not as hex, which is the form a torrent's pieces
// string has. The last piece may be shorter than the rest.
std::string PieceHashes(const std::string& content, unsigned pieceLength) {
    std::string out;
    for (size_t at = 0; at < content.size(); at += pieceLength) {
        net::Sha1Digest digest;
        net::Sha1Of(content.data() + at, std::min<size_t>(pieceLength, content.size() - at),
                    &digest);
        out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    return out;
}

std::string InfoDict(const std::string& name, const std::string& content, unsigned pieceLength) {
    return "d6:lengthi" + std::to_string(content.size()) + "e4:name" + Bytes(name) +
           "12:piece lengthi" + std::to_string(pieceLength) + "e6:pieces" +
           Bytes(PieceHashes(content, pieceLength)) + "e";
}

// The parameter is the torrent's piece length in bytes.
class NetTorrent : public DownloadTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Writes a .torrent into the media folder; its path.
    std::wstring WriteTorrent(const std::wstring& file, const std::string& text) {
        std::wstring path = media_.File(file);
        EXPECT_TRUE(WriteFileBytes(path, text));
        return path;
    }
    // Asks twice: a call without a buffer learns the size, the second fills it. Any first answer
    // but "too small" is returned as it is and leaves the result alone.
    int AddTorrent(const std::wstring& path, std::vector<unsigned char>* result) {
        int size = 0;
        int outcome = engine()->AddTorrentTask(path.c_str(), nullptr, &size);
        if (outcome != kNetBufferTooSmall) return outcome;
        // Filled with a non-zero byte, so a terminator the engine failed to write would not appear
        // to be there by luck.
        result->assign(static_cast<size_t>(size), 0xCC);
        return engine()->AddTorrentTask(
            path.c_str(), reinterpret_cast<TorrentTaskResult*>(result->data()), &size);
    }
};

TEST_P(NetTorrent, DownloadsFromTheWebSeedCheckedByThePieceHashes) {
    seed::SeedServer* seed = StartSeed();
    ASSERT_TRUE(seed);
    StartEngine("");
    const unsigned pieceLength = GetParam();
    std::string info = InfoDict("movie.bin", content_, pieceLength);
    // This address has no slash at its end, so the torrent's name is not added to it.
    std::string webSeed = ToBytes(seed->BaseUrl(), CP_UTF8) + "/hash/" + hash_;
    std::wstring path =
        WriteTorrent(L"movie.torrent", "d4:info" + info + "8:url-list" + Bytes(webSeed) + "e");

    std::vector<unsigned char> buffer;
    // The size passed in is wrong on purpose: with no buffer the engine must replace it with the
    // size it needs.
    int size = 10;
    ASSERT_EQ(engine()->AddTorrentTask(path.c_str(), nullptr, &size), kNetBufferTooSmall);
    // The wide file name follows the struct directly, and sizeof of the literal counts its
    // terminator.
    EXPECT_EQ(size, static_cast<int>(sizeof(TorrentTaskResult) + sizeof(L"movie.bin")));
    ASSERT_EQ(AddTorrent(path, &buffer), 0);
    const auto* result = reinterpret_cast<const TorrentTaskResult*>(buffer.data());
    std::string infoHash = net::Sha1Hex(info.data(), info.size());
    // The hash is read by its fixed length, whereas finishedItem is read up to its terminator.
    EXPECT_EQ(std::string(result->taskHash, kTaskHashLength), infoHash);
    EXPECT_EQ(std::string(result->finishedItem), infoHash);
    EXPECT_EQ(result->itemCount, 1u);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(TorrentTaskResult)),
                 L"movie.bin");

    // The task goes by the info hash, not by the hash of the content that the seed's address uses.
    TaskWatchReport report = WatchTask(engine(), infoHash, 120000);
    ASSERT_TRUE(report.completed);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(report.violations.empty()) << report.violations.front();
    EXPECT_TRUE(AllPieces(report));
    // The map keeps its own piece size whatever the torrent's piece length is.
    EXPECT_EQ(report.pieceSize, 262144u);
    EXPECT_EQ(ReadFileBytes(install_.Downloads() + L"\\movie.bin"), content_);
    // Every request asked for whole units of max(piece length, map piece).
    unsigned unit = std::max(pieceLength, 262144u);
    // Entries without a range keep last at -1 and are passed over. For pieces of 65536 a request
    // must start at a multiple of 262144; for pieces of 1048576, at a multiple of that.
    for (const SeedRequest& r : Requests(*seed)) {
        if (r.status == 206 && r.last > 0) {
            EXPECT_EQ(r.first % unit, 0) << r.first;
        }
    }

    // The same torrent again names the same task.
    std::vector<unsigned char> again;
    ASSERT_EQ(AddTorrent(path, &again), 0);
    // Reads the hash from the start of the buffer, which relies on taskHash being the struct's
    // first member.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.data()), kTaskHashLength), infoHash);
}

INSTANTIATE_TEST_SUITE_P(PieceLengths, NetTorrent, ::testing::Values(65536u, 262144u, 1048576u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             // Test names may hold only letters, digits and underscores; this
                             // gives names such as Piece65536.
                             return "Piece" + std::to_string(info.param);
                         });

using NetTorrentRefusal = DownloadTest;

TEST_F(NetTorrentRefusal, TorrentsTheEngineCannotUseAreRefused) {
    StartEngine("");
    // A sound info dictionary, so the rows that use it can fail only over their web seeds. A
    // torrent that is itself unusable is refused, while one without a usable seed is unavailable.
    std::string info = InfoDict("movie.bin", content_, 262144);
    std::string loopbackSeed = Bytes("http://127.0.0.1:1/movie.bin");
    const struct {
        const wchar_t* file;
        std::string text;
        int result;
    } cases[] = {
        {L"garbage.torrent", "this is no torrent", kNetAddRefused},
        {L"multi.torrent",
         "d4:infod5:filesld6:lengthi1e4:pathl1:aeee4:name1:x12:piece lengthi16384e6:pieces20:" +
             std::string(20, 'a') + "e8:url-list" + loopbackSeed + "e",
         kNetAddRefused},
        {L"oddpieces.torrent",
         "d4:info" + InfoDict("movie.bin", content_, 100000) + "8:url-list" + loopbackSeed + "e",
         kNetAddRefused},
        {L"noseed.torrent", "d4:info" + info + "e", kNetAddUnavailable},
        {L"remote.torrent",
         "d4:info" + info + "8:url-list" + Bytes("http://192.0.2.7/movie.bin") + "e",
         kNetAddUnavailable},
    };
    for (const auto& c : cases) {
        std::wstring path = media_.File(c.file);
        ASSERT_TRUE(WriteFileBytes(path, c.text));
        // Set afresh for each row because the call may change it. The buffer is roomy, so "too
        // small" cannot hide the expected answer.
        int size = 4096;
        std::vector<unsigned char> result(4096);
        EXPECT_EQ(engine()->AddTorrentTask(
                      path.c_str(), reinterpret_cast<TorrentTaskResult*>(result.data()), &size),
                  c.result)
            << ToBytes(c.file, CP_UTF8);
    }
    int size = 4096;
    std::vector<unsigned char> result(4096);
    // A file that cannot be opened gets the same answer as one that is no torrent.
    EXPECT_EQ(engine()->AddTorrentTask(media_.File(L"missing.torrent").c_str(),
                                       reinterpret_cast<TorrentTaskResult*>(result.data()), &size),
              kNetAddRefused);
}

}  // namespace
}  // namespace vexo::test
