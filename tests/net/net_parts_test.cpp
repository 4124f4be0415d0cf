// The engine's parts that need no network: SHA-1, link parsing, bencode and
// torrents, seed manifests and the piece layout's checks.
#include "standins/common/net_task_file.h"
#include "standins/net/bencode.h"
#include "standins/net/content_layout.h"
#include "standins/net/seed_manifest.h"
#include "standins/net/sha1.h"
#include "standins/net/task_link.h"
#include "standins/net/torrent_file.h"
#include "tests/net/test_content.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::net {
namespace {

// Forty lower-case hex digits. The tests below also spell it in upper case and expect the
// lower-case form to match.
const std::string kHash = "0123456789abcdef0123456789abcdef01234567";

// The digests are the published SHA-1 test vectors, so a mistake shared by hashing and hex
// printing still shows.
TEST(NetSha1, KnownDigestsAndIncrementalUse) {
    EXPECT_EQ(Sha1Hex("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    std::string million(1000000, 'a');
    Sha1 sha;
    // A step of 999 is no multiple of SHA-1's 64-byte block, so the updates start at shifting
    // places inside a block. 1001 of them cover 999999 bytes and the last one carries a single
    // byte, which exercises the carry-over buffer.
    for (size_t at = 0; at < million.size(); at += 999)
        sha.Update(million.data() + at, std::min<size_t>(999, million.size() - at));
    Sha1Digest digest;
    ASSERT_TRUE(sha.Final(&digest));
    EXPECT_EQ(DigestHex(digest), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    Sha1Digest parsed;
    // Parsing takes upper-case digits too, while DigestHex prints lower case. The two refusals
    // after it are 39 digits, and 40 characters of which two are not hex.
    EXPECT_TRUE(ParseDigestHex("34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", &parsed));
    EXPECT_EQ(parsed, digest);
    EXPECT_FALSE(ParseDigestHex("34aa973cd4c4daa4f61eeb2bdbad27316534016", &parsed));
    EXPECT_FALSE(ParseDigestHex("zz" + std::string(38, '0'), &parsed));
}

// One row of the link table. The expected source and name count only where ok is true; in the
// other rows they are fillers.
struct LinkCase {
    const char* link;
    bool ok;
    LinkSource source;
    unsigned long long size;
    const wchar_t* name;
};

TEST(NetTaskLink, ProductAndHttpLinks) {
    const std::string product = "vexo://1234|" + kHash + "|clip.avi|";
    const LinkCase cases[] = {
        {"", false, LinkSource::Seeds, 0, L""},
        {"vexo://", false, LinkSource::Seeds, 0, L""},
        {"vexo://12|0123|clip.avi|", false, LinkSource::Seeds, 0, L""},  // short hash
        {"ftp://127.0.0.1/clip.avi", false, LinkSource::Seeds, 0, L""},
        {"C:\\movies\\clip.avi", false, LinkSource::Seeds, 0, L""},
        {"http://", false, LinkSource::Http, 0, L""},
        {"http://127.0.0.1:80:90/x", false, LinkSource::Http, 0, L""},
        {"http://127.0.0.1:8080/media/clip.avi?x=1", true, LinkSource::Http, 0, L"clip.avi"},
        {"HTTP://127.0.0.1/a%20b.avi", true, LinkSource::Http, 0, L"a%20b.avi"},
        {"http://127.0.0.1/", true, LinkSource::Http, 0, L"download"},
        {"vxhtp://127.0.0.1:81/get?id=7\\show.avi|", true, LinkSource::Http, 0, L"show.avi"},
    };
    for (const LinkCase& c : cases) {
        TaskLink link;
        EXPECT_EQ(ParseTaskLink(c.link, &link), c.ok) << c.link;
        // Rows that must fail end here, because a refused link has no fields to compare.
        if (!c.ok || !ParseTaskLink(c.link, &link)) continue;
        EXPECT_EQ(link.source, c.source) << c.link;
        EXPECT_EQ(link.name, c.name) << c.link;
        // Http tasks have a 40-digit hash as well, made from the address, so both kinds of link
        // can be looked up the same way.
        EXPECT_EQ(link.hash.size(), 40u) << c.link;
    }

    // Product links: size, hash (lower-cased) and name; empty fields and
    // fields past the third do not matter.
    const std::string variants[] = {
        product,
        "vexo://1234|" + kHash + "|clip.avi",
        "VEXO://1234||" + kHash + "||clip.avi|||",
        "vexo://1234|" + std::string("0123456789ABCDEF0123456789ABCDEF01234567") +
            "|clip.avi|9|x|1|",
    };
    // Each variant must come out as the same task. In the third, dropping the empty fields of
    // 1234, "", hash, "", clip.avi leaves the usual three.
    for (const std::string& text : variants) {
        TaskLink link;
        ASSERT_TRUE(ParseTaskLink(text, &link)) << text;
        EXPECT_EQ(link.source, LinkSource::Seeds);
        EXPECT_EQ(link.size, 1234u);
        EXPECT_EQ(link.hash, kHash);
        EXPECT_EQ(link.name, L"clip.avi");
    }
    // Each text breaks one field: a size with a letter in it, a missing name, and a hash that
    // still has 40 characters but ends in g.
    for (const std::string& bad :
         {"vexo://12x|" + kHash + "|clip.avi|", "vexo://12|" + kHash + "||",
          "vexo://12|" + kHash.substr(1) + "g|clip.avi|"}) {
        TaskLink link;
        EXPECT_FALSE(ParseTaskLink(bad, &link)) << bad;
    }

    // An http task is named by the SHA-1 of its address; the vxhtp:// form
    // names the same address, hence the same task.
    TaskLink http, vxhtp;
    ASSERT_TRUE(ParseTaskLink("http://127.0.0.1:81/get?id=7", &http));
    ASSERT_TRUE(ParseTaskLink("vxhtp://127.0.0.1:81/get?id=7\\show.avi|", &vxhtp));
    // 28 is the length of the whole address, query included. Leaving out the query would give
    // get?id=7 and get?id=8 the same task.
    EXPECT_EQ(http.hash, Sha1Hex("http://127.0.0.1:81/get?id=7", 28));
    // The backslash and what follows it only name the file. They are cut off before hashing, and
    // the scheme is put back to http.
    EXPECT_EQ(vxhtp.hash, http.hash);
    EXPECT_EQ(vxhtp.url, "http://127.0.0.1:81/get?id=7");
}

TEST(NetTaskLink, FileNamesAreMadeSafe) {
    // The nine characters Windows forbids in file names each become one underscore, so the length
    // stays the same.
    EXPECT_EQ(CleanFileName(L"a/b\\c:d*e?f\"g<h>i|j"), L"a_b_c_d_e_f_g_h_i_j");
    // Windows drops trailing dots and spaces when it creates a file, so a name that kept them
    // would differ from the one on disk.
    EXPECT_EQ(CleanFileName(L"movie. "), L"movie");
    // Nothing is left of this name once its dots are gone, so it gets the same fallback as an
    // address without a file name.
    EXPECT_EQ(CleanFileName(L".."), L"download");
    TaskLink link;
    // The link parser has to clean the name itself: with a backslash left in, the name would act
    // as a path and leave the download folder.
    ASSERT_TRUE(ParseTaskLink("vexo://5|" + kHash + "|..\\..\\evil.exe|", &link));
    EXPECT_EQ(link.name.find(L'\\'), std::wstring::npos);
}

TEST(NetBencode, AcceptsCanonicalAndRejectsTheRest) {
    const char* good[] = {"i0e",
                          "i-42e",
                          "0:",
                          "4:spam",
                          "le",
                          "l4:spami7ee",
                          "de",
                          "d3:bar4:spam3:fooi42ee",
                          "d1:ald1:bi1eeee"};
    for (const char* text : good) {
        BValue v;
        EXPECT_TRUE(ParseBencode(text, &v)) << text;
    }
    // Bencode has one spelling for each value, so minus zero, leading zeros and unsorted keys are
    // refused along with cut-off input. So is anything after the first value, as in i1ei2e.
    const char* bad[] = {"",        "i-0e",    "i03e",
                         "ie",      "i1",      "5:spam",
                         "l4:spam", "d3:fooe", "d3:foo1:x3:bar1:ye",  // keys out of order
                         "i1ei2e",  "03:abc",  "x",
                         "d1:a"};
    for (const char* text : bad) {
        BValue v;
        EXPECT_FALSE(ParseBencode(text, &v)) << text;
    }
    // Forty lists inside one another are well formed, so only a limit on nesting can refuse them.
    // It keeps hostile input from exhausting the stack of a recursive parser.
    std::string deep(40, 'l');
    deep += std::string(40, 'e');
    BValue v;
    EXPECT_FALSE(ParseBencode(deep, &v));

    BValue dict;
    ASSERT_TRUE(ParseBencode("d3:bar4:spam3:fooli1ei2eee", &dict));
    ASSERT_NE(dict.Find("foo"), nullptr);
    EXPECT_EQ(dict.Find("foo")->list().size(), 2u);
    EXPECT_EQ(dict.Find("foo")->begin(), 17u);  // where "li1ei2ee" starts
    // Offsets count from the start of the whole text, and end is one past the last byte. The d,
    // 3:bar, 4:spam and 3:foo take 1 + 5 + 6 + 5 = 17 bytes, and the list takes 8 more.
    EXPECT_EQ(dict.Find("foo")->end(), 25u);
    EXPECT_EQ(dict.Find("bar")->bytes(), "spam");
    EXPECT_EQ(dict.Find("baz"), nullptr);
}

// A bencoded string: spam becomes 4:spam. The count comes from size(), so binary digests fit as
// well.
std::string Bytes(const std::string& s) { return std::to_string(s.size()) + ":" + s; }

// The keys must stay in this sorted order, since ParseBencode refuses a dictionary whose keys are
// out of order.
std::string InfoDict(const std::string& name, size_t length, unsigned pieceLength,
                     const std::string& pieces) {
    return "d6:lengthi" + std::to_string(length) + "e4:name" + Bytes(name) + "12:piece lengthi" +
           std::to_string(pieceLength) + "e6:pieces" + Bytes(pieces) + "e";
}

TEST(NetTorrent, SingleFileTorrentGivesInfoHashWebSeedsAndPieces) {
    // Two digests of 20 bytes, as 300000 bytes in pieces of 262144 make one full piece and a short
    // one. Their values don't matter here because no content is checked.
    std::string pieces(40, '\x11');
    std::string info = InfoDict("movie.avi", 300000, 262144, pieces);
    std::string text = "d8:announce" + Bytes("http://127.0.0.1:1/announce") + "4:info" + info +
                       "8:url-list" + "l" + Bytes("http://127.0.0.1:9/files/") +
                       Bytes("http://127.0.0.1:9/movie-copy.avi") + "ee";
    TorrentFile torrent;
    ASSERT_EQ(ParseTorrent(text, &torrent), TorrentError::None);
    // The info hash covers the info dictionary's bytes exactly as they stand in the file, from its
    // d to its e.
    EXPECT_EQ(torrent.infoHashHex, Sha1Hex(info.data(), info.size()));
    EXPECT_EQ(torrent.name, L"movie.avi");
    EXPECT_EQ(torrent.length, 300000u);
    EXPECT_EQ(torrent.pieceLength, 262144u);
    ASSERT_EQ(torrent.pieces.size(), 2u);
    ASSERT_EQ(torrent.webSeeds.size(), 2u);
    EXPECT_EQ(torrent.webSeeds[0], "http://127.0.0.1:9/files/movie.avi");  // a folder gets the name
    EXPECT_EQ(torrent.webSeeds[1], "http://127.0.0.1:9/movie-copy.avi");

    // url-list may also be a plain string. The same TorrentFile is parsed into again, so a count
    // of 1 also shows that the two earlier seeds were cleared.
    std::string single = "d4:info" + info + "8:url-list" + Bytes("http://127.0.0.1:9/m.avi") + "e";
    ASSERT_EQ(ParseTorrent(single, &torrent), TorrentError::None);
    EXPECT_EQ(torrent.webSeeds.size(), 1u);

    struct Bad {
        std::string text;
        TorrentError error;
    } cases[] = {
        {"not bencode", TorrentError::NotBencode},
        {"d4:infoi1ee", TorrentError::NotTorrent},
        {"d4:info" + InfoDict("../x", 10, 16384, std::string(20, 'a')) + "e",
         TorrentError::NotTorrent},
        {"d4:info" + InfoDict("m.avi", 300000, 262144, std::string(20, 'a')) + "e",
         TorrentError::BadPieces},
        {"d4:infod5:filesle4:name1:x12:piece lengthi16384e6:pieces0:ee", TorrentError::MultiFile},
    };
    // Each text has one reason to fail. The name ../x comes with a correct piece count, and 300000
    // bytes with one digest lack the second. The files list must be reported as MultiFile even
    // though its pieces are empty.
    for (const Bad& c : cases) EXPECT_EQ(ParseTorrent(c.text, &torrent), c.error) << c.text;
}

TEST(NetManifest, FindsTheTaskAndChecksItsPieceList) {
    std::string piece(40, 'a');
    // The wanted entry comes second, so the search has to pass another one, and its hash is in
    // upper case. Its size is one byte over a piece, which calls for two piece hashes.
    std::string json = R"({"piece": 262144, "files": [
        {"hash": "ffffffffffffffffffffffffffffffffffffffff", "name": "a", "size": 1, "pieces": [")" +
                       piece + R"("]},
        {"hash": ")" + std::string("0123456789ABCDEF0123456789ABCDEF01234567") +
                       R"(", "name": "b\u00e9", "size": 262145, "pieces": [")" + piece + R"(", ")" +
                       piece + R"("]}]})";
    ManifestEntry entry;
    ASSERT_EQ(FindInManifest(json, kHash, &entry), ManifestLookup::Found);
    EXPECT_EQ(entry.size, 262145u);
    EXPECT_EQ(entry.pieceSize, 262144u);
    EXPECT_EQ(entry.pieces.size(), 2u);
    // A hash that isn't there is told apart from a broken manifest.
    EXPECT_EQ(FindInManifest(json, std::string(40, '1'), &entry), ManifestLookup::NotListed);
    EXPECT_EQ(FindInManifest("{\"piece\": 262144, \"files\": [{\"hash\": \"" + kHash +
                                 "\", \"size\": 262145, \"pieces\": [\"" + piece + "\"]}]}",
                             kHash, &entry),
              ManifestLookup::Malformed);  // one piece hash short
    EXPECT_EQ(FindInManifest("{\"piece\": 262144, \"files\": [", kHash, &entry),
              ManifestLookup::Malformed);
    EXPECT_EQ(SeedFileUrl("http://127.0.0.1:5", kHash), "http://127.0.0.1:5/hash/" + kHash);
    EXPECT_EQ(ManifestUrl("http://127.0.0.1:5", 262144),
              "http://127.0.0.1:5/manifest?piece=262144");
}

// One digest for each span of the data, the last over whatever remains: 1300000 bytes with a span
// of 1048576 give two, the second over 251424 bytes. The span must not be 0, or the loop would not
// advance.
std::vector<Sha1Digest> HashesOf(const std::string& data, unsigned span) {
    std::vector<Sha1Digest> out;
    for (size_t at = 0; at < data.size(); at += span) {
        out.emplace_back();
        Sha1Of(data.data() + at, std::min<size_t>(span, data.size() - at), &out.back());
    }
    return out;
}

TEST(NetContentLayout, UnitsLineUpWithHashSpansAndTheMap) {
    // Small spans are gathered into units of one map piece, and a larger span becomes the unit
    // itself. A result of 0 marks a span that cannot be used.
    EXPECT_EQ(UnitSizeForHashSpan(65536), 262144u);
    EXPECT_EQ(UnitSizeForHashSpan(262144), 262144u);
    EXPECT_EQ(UnitSizeForHashSpan(1048576), 1048576u);
    EXPECT_EQ(UnitSizeForHashSpan(100000), 0u);
    EXPECT_EQ(UnitSizeForHashSpan(32u << 20), 0u);

    const std::string data = test::MakeContent(1300000, 3);
    for (unsigned span : {65536u, 262144u, 1048576u}) {
        // With a span of 65536 a full unit is checked against four hashes; with the two larger
        // spans, against one.
        ContentLayout layout(data.size(), UnitSizeForHashSpan(span), span, HashesOf(data, span));
        SCOPED_TRACE(span);
        EXPECT_EQ(layout.pieceCount(), 5u);  // 1300000 / 262144, rounded up
        for (unsigned u = 0; u < layout.unitCount(); ++u) {
            std::string unit =
                data.substr(static_cast<size_t>(layout.UnitOffset(u)), layout.UnitLength(u));
            EXPECT_TRUE(layout.Verify(u, unit)) << u;
            // One changed bit leaves the length right, so only the hashes can catch it. The
            // shortened unit after it has the wrong length.
            std::string flipped = unit;
            flipped[flipped.size() / 2] ^= 1;
            EXPECT_FALSE(layout.Verify(u, flipped)) << u;
            EXPECT_FALSE(layout.Verify(u, unit.substr(1))) << u;
        }
        // Piece 4 starts at byte 4 * 262144 = 1048576, which is where unit 1 begins when units are
        // that large. With the smaller spans, units and map pieces are the same.
        EXPECT_EQ(layout.UnitOfPiece(4), span == 1048576 ? 1u : 4u);
    }
    // Without hashes only the length is checked.
    ContentLayout plain(data.size(), VEXO_NET_PIECE_SIZE, 0, {});
    // The last unit holds 1300000 - 1048576 = 251424 bytes, and any content of that length passes.
    EXPECT_TRUE(plain.Verify(4, std::string(1300000 - 4 * 262144, 'x')));
    EXPECT_FALSE(plain.Verify(4, std::string(10, 'x')));
}

}  // namespace
}  // namespace vexo::net
