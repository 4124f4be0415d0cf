// The hash and name the keyword check reads out of each kind of link, and
// the host of a web address.
#include "services/keyword/link_parts.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

// Mixed letter case, so that a hash handed back unchanged would not match kLowerHash.
const std::wstring kHash = L"0123456789ABCDEF0123456789abcdef01234567";
const std::wstring kLowerHash = L"0123456789abcdef0123456789abcdef01234567";

// Hash and name come back in lower case, and the name loses what follows its last dot: "a.b.mp4"
// gives "a.b". The case with more fields shows that bars are counted from the end, since
// "h|n.avi|x|" gives "n.avi" as the hash and "x" as the name. In an http link a segment of 39
// digits is no hash, yet the name is still read. Local paths and other schemes give two empty
// strings.
TEST(SplitMediaLink, EachKindOfLinkGivesItsHashAndName) {
    const struct {
        const char* name;
        std::wstring link;
        std::wstring hash;
        std::wstring fileName;
    } cases[] = {
        {"product link", L"vexo://1234|" + kHash + L"|Film.RMVB|", kLowerHash, L"film"},
        {"product link, upper-case scheme", L"VEXO://1|" + kHash + L"|a.b.mp4|", kLowerHash, L"a.b"},
        {"product link, name without extension", L"vexo://1|abc|name|", L"abc", L"name"},
        {"product link with more fields", L"vexo://1|h|n.avi|x|", L"n.avi", L"x"},
        {"product link without bars", L"vexo://abc", L"", L""},
        {"http link with a hash segment", L"http://h.com/v/" + kHash + L"/Clip.MP4", kLowerHash, L"clip"},
        {"http link, query name", L"http://h.com/play?id=1&file=Movie.avi", L"", L"movie"},
        {"http link, segment one short", L"http://h.com/" + kHash.substr(1) + L"/c.mp4", L"", L"c"},
        {"http link, host only", L"http://h.com", L"", L"h"},
        {"live link", L"vxlive://" + kHash + L"|Channel1|", kLowerHash, L"channel1"},
        {"live link with a dotted channel", L"vxlive://abc|cctv.hd|", L"abc", L"cctv"},
        {"local path", L"C:\\Videos\\film.avi", L"", L""},
        {"another scheme", L"ftp://h.com/a.avi", L"", L""},
        {"empty", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaLinkParts parts = SplitMediaLink(c.link);
        EXPECT_EQ(parts.hash, c.hash);
        EXPECT_EQ(parts.name, c.fileName);
    }
}

TEST(GetUrlHost, SchemePathAndPortGo) {
    const struct {
        std::wstring address;
        std::wstring host;
    } cases[] = {
        {L"http://www.Example.com/a/b.html", L"www.example.com"},
        {L"HTTP://Example.com:8080/x", L"example.com"},
        {L"http://example.com", L"example.com"},
        {L"example.com/page", L"example.com"},
        {L"https://example.com/page", L"https"},
        {L"127.0.0.1:81", L"127.0.0.1"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        // PrintToString turns the wide address into text the trace can show.
        SCOPED_TRACE(testing::PrintToString(c.address));
        EXPECT_EQ(GetUrlHost(c.address), c.host);
    }
}

}  // namespace
}  // namespace vexo::test
