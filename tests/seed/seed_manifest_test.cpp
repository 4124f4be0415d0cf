// The manifest: which tasks a seed has, their links, and piece hashes a
// downloader can check what it fetched against.
#include "tests/seed/seed_fixture.h"
#include "tests/seed/sha1_hex.h"
#include "tools/seed/seed_task.h"

#include "platform/text.h"

namespace vexo::test {
namespace {

// The tests call StartSeed themselves, because most of them must first write files and name them
// in the options.
class SeedManifest : public SeedTest {};

TEST_F(SeedManifest, ListsEveryFileWithHashNameSizeAndLink) {
    std::string other = MediaBytes(1001, 3);
    ASSERT_TRUE(WriteFileBytes(dir_.File(L"clip b.avi"), other));
    seed::SeedOptions o;
    o.files.push_back(dir_.File(L"clip b.avi"));
    StartSeed(o);
    Json files = GetJson("/manifest")["files"];
    // StartSeed puts media.bin before the file added here, so index 0 is media.bin and index 1 is
    // the clip.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["hash"].Str(), hash_);
    EXPECT_EQ(files[0]["name"].Str(), "media.bin");
    EXPECT_EQ(files[0]["size"].Int(), 600000);
    // The link holds the size, the hash and the name, each followed by a bar; the clip's link
    // below shows that a space in the name stays unescaped.
    EXPECT_EQ(files[0]["link"].Str(), "vexo://600000|" + hash_ + "|media.bin|");
    EXPECT_FALSE(files[0].Has("pieces")) << "no piece size asked for";
    std::string otherHash = ExpectedHash("clip b.avi", 1001);
    EXPECT_EQ(files[1]["hash"].Str(), otherHash);
    EXPECT_EQ(files[1]["link"].Str(), "vexo://1001|" + otherHash + "|clip b.avi|");
    EXPECT_TRUE(Get("/hash/" + otherHash).body == other);
    // The launcher library names served files the same way.
    EXPECT_EQ(seed::SeedTaskHash(L"clip b.avi", 1001), otherHash);
    EXPECT_EQ(ToBytes(seed::SeedTaskLink(L"media.bin", 600000), CP_UTF8), files[0]["link"].Str());
}

TEST_F(SeedManifest, PieceHashesMatchThePiecesOfTheFile) {
    StartSeed();
    // The sizes cover a short last piece, an exact division, a piece equal to the file and one
    // larger than it.
    for (size_t piece : {262144u, 100000u, 600000u, 1u << 20}) {
        SCOPED_TRACE(piece);
        Json manifest = GetJson("/manifest?piece=" + std::to_string(piece));
        EXPECT_EQ(manifest["piece"].Int(), static_cast<int64_t>(piece));
        const Json& pieces = manifest["files"][0]["pieces"];
        // Rounds up: for 262144 this is 862143 / 262144 = 3, two full pieces and a last one of
        // 75712 bytes.
        size_t count = (kMediaSize + piece - 1) / piece;
        ASSERT_EQ(pieces.size(), count);
        // substr clips at the end of the media, so the last piece is hashed at its real, shorter
        // length.
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(pieces[i].Str(), Sha1Hex(media_.substr(i * piece, piece))) << "piece " << i;
    }
    // Zero, a negative number and a word must each be refused with 400.
    for (const char* bad : {"0", "-5", "big"})
        EXPECT_EQ(Get(std::string("/manifest?piece=") + bad).status, 400) << bad;
}

TEST_F(SeedManifest, FolderManifestGivesTheHashes) {
    TempDir folder;
    std::string a = MediaBytes(5000, 1), b = MediaBytes(7000, 2);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"a.bin"), a));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"b.bin"), b));
    // An invented hash, unrelated to the name and size of a.bin, so a hit proves that it came from
    // the manifest.
    const std::string hashA = "0123456789abcdef0123456789abcdef01234567";
    ASSERT_TRUE(WriteFileBytes(folder.File(L"manifest.json"),
                               "{\"" + hashA + "\": \"a.bin\"}"));
    seed::SeedOptions o;
    o.dirs.push_back(folder.path());
    StartSeed(o);
    EXPECT_TRUE(Get("/hash/" + hashA).body == a);
    EXPECT_EQ(Get("/hash/" + ExpectedHash("a.bin", 5000)).status, 404) << "the manifest decides";
    EXPECT_EQ(Get("/hash/" + ExpectedHash("b.bin", 7000)).status, 404) << "only listed files";
    // b.bin is in the folder but not in its manifest, so it is not counted.
    EXPECT_EQ(GetJson("/manifest")["files"].size(), 2u) << "media.bin and a.bin";
}

TEST_F(SeedManifest, FolderWithoutManifestServesEachFileUnderItsOwnHash) {
    TempDir folder;
    std::string a = MediaBytes(5000, 1), b = MediaBytes(7000, 2);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"a.bin"), a));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"b.bin"), b));
    seed::SeedOptions o;
    o.dirs.push_back(folder.path());
    StartSeed(o);
    // With no manifest the hash is derived from name and size, as for files named one by one.
    EXPECT_TRUE(Get("/hash/" + ExpectedHash("a.bin", 5000)).body == a);
    EXPECT_TRUE(Get("/hash/" + ExpectedHash("b.bin", 7000)).body == b);
}

}  // namespace
}  // namespace vexo::test
