// The keyword check over keywords files: which list meets which target in
// which mode, how pieces are cut and compared, and the product's encoded
// links taken back to clear before they are compared.
#include "services/keyword/keyword_match.h"
#include "services/scrambled/scrambled_file.h"
#include "tests/keyword/keyword_file.h"
#include "tests/keyword/link_encoder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexo::test {
namespace {

// The case names below call these modes by number: link is 0, text 1 and address 2.
constexpr int kLink = kKeywordModeLink;
constexpr int kText = kKeywordModeText;
constexpr int kAddress = kKeywordModeAddress;

// Forty hex digits in upper case; the tests also use the same hash in lower case to show that case
// does not matter.
const std::wstring kHash = L"9C21AA55EE01234567890ABCDEF0123456789ABC";

struct Case {
    const char* name;
    std::vector<KeywordList> lists;
    std::wstring subject;
    int mode;
    int expected;
};

// Each test gets its own folder and one keywords file in it, which Check rewrites for each case.
class KeywordMatch : public ::testing::Test {
protected:
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A failed write ends this Check call, so later cases are not judged against an older
            // file; the calling test itself goes on.
            ASSERT_TRUE(Write(c.lists));
            EXPECT_EQ(MatchKeywords(file_, c.subject, c.mode), c.expected);
        }
    }
    bool Write(const std::vector<KeywordList>& lists) { return WriteKeywordsFile(file_, lists); }

    // The folder must be declared before the path, since members are initialised in this order and
    // the path is built from it.
    TempDir dir_;
    const std::wstring file_ = dir_.File(L"keywords.xml");
};

TEST_F(KeywordMatch, AWebUrlDomainBlocksItsHostsAndNoOthers) {
    // A leading dot, blanks around the domain and capitals must make no difference, so the three
    // spellings share one table.
    for (const wchar_t* domain : {L"example.com", L".example.com", L" Example.COM "}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(domain)));
        const std::vector<KeywordList> lists = {{L"weburl", domain}};
        Check({
            {"the host itself", lists, L"http://example.com/page.html", kAddress, 1},
            {"more labels follow", lists, L"http://example.com.cn/", kAddress, 1},
            {"a subdomain", lists, L"http://www.example.com/", kAddress, 1},
            {"upper case and a port", lists, L"HTTP://WWW.EXAMPLE.COM:8080/x", kAddress, 1},
            {"without a scheme", lists, L"example.com/x", kAddress, 1},
            {"after a letter", lists, L"http://badexample.com/", kAddress, 0},
            {"after a digit", lists, L"http://9example.com/", kAddress, 0},
            {"another domain", lists, L"http://example.org/example.com", kAddress, 0},
        });
    }
}

// An empty piece would be found in any text if it were compared, so a trailing semicolon or a
// blank list must add no piece. Trimming touches the ends alone: "forbidden film" with one blank
// inside does not match the text with two. A weburl piece that does not parse is passed over and
// the next one is still tried, so "a+b.com;example.com" blocks example.com, while "a+b.com" alone
// does not block even its own spelling.
TEST_F(KeywordMatch, PiecesAreTrimmedLowerCasedAndEmptyOnesBlockNothing) {
    Check({
        {"blanks and case around a content piece", {{L"content", L"  Forbidden Film  "}},
         L"Watch a FORBIDDEN film tonight", kText, 1},
        {"the blanks are no part of the piece", {{L"content", L"  forbidden film "}}, L"forbiddenfilm", kText, 0},
        {"blanks inside stay", {{L"content", L"forbidden film"}}, L"forbidden  film", kText, 0},
        {"a later piece", {{L"content", L"alpha; beta ;gamma"}}, L"the gamma ray", kText, 1},
        {"a later list", {{L"content", L"alpha"}, {L"content", L"omega"}}, L"omega", kText, 1},
        {"a list ending with a semicolon", {{L"content", L"alpha;"}}, L"anything", kText, 0},
        {"blank pieces only", {{L"content", L" ; ;\t;"}}, L"anything", kText, 0},
        {"an empty content list", {{L"content", L""}}, L"anything", kText, 0},
        {"an empty weburl list", {{L"weburl", L""}}, L"http://anything.com/", kAddress, 0},
        {"a weburl list ending with a semicolon", {{L"weburl", L"example.com;"}}, L"http://other.com/", kAddress,
         0},
        {"Chinese text", {{L"content", L"\x6620\x65CB\x6D4B\x8BD5"}}, L"\x8FD9\x662F\x6620\x65CB\x6D4B\x8BD5", kText,
         1},
        {"a pattern that does not parse, then one that matches", {{L"weburl", L"a+b.com;example.com"}},
         L"http://example.com/", kAddress, 1},
        {"a pattern that does not parse is no match", {{L"weburl", L"a+b.com"}}, L"http://a+b.com/", kAddress, 0},
    });
}

TEST_F(KeywordMatch, EachListMeetsOnlyTheTargetsOfItsModes) {
    // The fields are parted by "|": the hash is the second and the file name the third. The name
    // is compared without its extension, so "Secret.Movie" is found and "rmvb" is not.
    const std::wstring link = L"vexo://1234|" + kHash + L"|Secret.Movie.RMVB|";
    const std::wstring lowerHash = L"9c21aa55ee01234567890abcdef0123456789abc";
    // Link mode compares hash and content lists, text mode content lists, and address mode weburl
    // lists. The rows that expect 0 mostly hold a text that would match if the list were used in
    // that mode. Modes outside 0 to 2 match nothing, and a local path in link mode yields neither
    // a hash nor a name.
    Check({
        {"hash list, mode 0", {{L"hash", lowerHash}}, link, kLink, 1},
        {"hash list in upper case, mode 0", {{L"hash", kHash}}, link, kLink, 1},
        {"hash list, mode 1", {{L"hash", lowerHash}}, lowerHash, kText, 0},
        {"hash list, mode 2", {{L"hash", L"example"}}, L"http://example.com/", kAddress, 0},
        {"content list on the name, mode 0", {{L"content", L"Secret.Movie"}}, link, kLink, 1},
        {"the extension is no part of the name", {{L"content", L"rmvb"}}, link, kLink, 0},
        {"content list, mode 2", {{L"content", L"example"}}, L"http://example.com/", kAddress, 0},
        {"weburl list, mode 0", {{L"weburl", L"example.com"}}, L"http://example.com/a.mp4", kLink, 0},
        {"weburl list, mode 1", {{L"weburl", L"example.com"}}, L"example.com", kText, 0},
        {"an unknown mode", {{L"content", L"a"}}, L"a", 3, 0},
        {"a negative mode", {{L"content", L"a"}}, L"a", -1, 0},
        {"a local path fills no target", {{L"content", L"secret"}, {L"hash", L"c:"}}, L"C:\\Films\\secret.avi",
         kLink, 0},
    });
}

// A content list is recognised by "content" standing anywhere in its tag, so "xcontent2" counts.
// The hash tag is stricter, as "hashes" is ignored. Capitals make all three tags unknown, and an
// unknown list does not stop the search for later ones.
TEST_F(KeywordMatch, TagNamesAreComparedAsWritten) {
    Check({
        {"letters before", {{L"mycontent", L"word"}}, L"a word", kText, 1},
        {"letters after", {{L"contentlist", L"word"}}, L"a word", kText, 1},
        {"letters around", {{L"xcontent2", L"word"}}, L"a word", kText, 1},
        {"content in capitals", {{L"Content", L"word"}}, L"a word", kText, 0},
        {"hash in capitals", {{L"Hash", kHash}}, L"vexo://1|" + kHash + L"|n.avi|", kLink, 0},
        {"weburl in capitals", {{L"WebUrl", L"example.com"}}, L"http://example.com/", kAddress, 0},
        {"hash with more letters", {{L"hashes", kHash}}, L"vexo://1|" + kHash + L"|n.avi|", kLink, 0},
        {"an ignored list before a matching one", {{L"other", L"word"}, {L"content", L"word"}}, L"word", kText, 1},
    });
}

TEST_F(KeywordMatch, TheProductsHttpLinksAreComparedInClear) {
    // This is the scrambled form of kHash in lower case, so the first case below can look for
    // kHash itself.
    const std::string scrambled = ScrambleHashSegment("9c21aa55ee01234567890abcdef0123456789abc");
    // Each char is widened to one wchar_t without a code page, which is enough for ASCII text.
    const std::wstring segment(scrambled.begin(), scrambled.end());
    const std::wstring link = L"http://cdn.example.com/v/" + segment + L"/Clip.mp4";
    const std::string address = "media.example.com/" + scrambled + "/Secret.Film.mp4";
    const std::string encoded = EncodeHttpLink(address, 5);
    const std::wstring vxhtp = L"vxhtp://" + std::wstring(encoded.begin(), encoded.end());
    // In the http link the scrambled segment is turned back before comparing, so the clear hash
    // matches and the segment as written does not. The name "Clip" is compared without regard to
    // case. A vxhtp link that cannot be decoded gives neither a hash nor a name, so the "x" in its
    // scheme is not found.
    Check({
        {"the hash in clear", {{L"hash", kHash}}, link, kLink, 1},
        {"the scrambled segment is not the hash", {{L"hash", segment}}, link, kLink, 0},
        {"the name of an http link", {{L"content", L"clip"}}, link, kLink, 1},
        {"the name of a vxhtp link", {{L"content", L"secret.film"}}, vxhtp, kLink, 1},
        {"the name of a vxhtp link, upper-case scheme", {{L"content", L"secret.film"}},
         L"VXHTP://" + std::wstring(encoded.begin(), encoded.end()), kLink, 1},
        // A vxhtp link is decoded only once: its segment is taken as it stands.
        {"the segment of a vxhtp link", {{L"hash", segment}}, vxhtp, kLink, 1},
        {"a vxhtp link that does not decode", {{L"content", L"x"}, {L"hash", L"x"}}, L"vxhtp://abc", kLink, 0},
    });
}

// The last check is the control: the elements that gave 0 as a plain file match once they are in
// the envelope, so the zeros above come from the form of the file and not from its words. It also
// shows that single-byte XML is accepted, not just the UTF-16 the helpers write.
TEST_F(KeywordMatch, FilesThatAreNoKeywordListsBlockNothing) {
    ASSERT_TRUE(WriteFileBytes(file_, "<keywords><content>word</content></keywords>"));
    EXPECT_EQ(MatchKeywords(file_, L"word", kText), 0) << "a plain XML file";
    // The closing "keywords" tag is left out, so the envelope is good but its XML is not.
    ASSERT_TRUE(WriteScrambledFile(file_, "<keywords><content>word</content>"));
    EXPECT_EQ(MatchKeywords(file_, L"word", kText), 0) << "not XML";
    EXPECT_EQ(MatchKeywords(dir_.File(L"missing.xml"), L"word", kText), 0) << "no file";
    ASSERT_TRUE(WriteScrambledFile(file_, "<keywords><content>word</content></keywords>"));
    EXPECT_EQ(MatchKeywords(file_, L"word", kText), 1) << "the same lists in the envelope";
}

// The path and the text stay the same and just the content changes, so a list kept from the first
// call would still answer 1.
TEST_F(KeywordMatch, AChangedFileCountsFromTheNextCall) {
    ASSERT_TRUE(Write({{L"content", L"word"}}));
    EXPECT_EQ(MatchKeywords(file_, L"word", kText), 1);
    ASSERT_TRUE(Write({{L"content", L"other"}}));
    EXPECT_EQ(MatchKeywords(file_, L"word", kText), 0);
}

}  // namespace
}  // namespace vexo::test
