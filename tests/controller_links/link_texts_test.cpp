// The product link text built from size, hash and name, and the parts of a
// live link.
#include "controller/links/live_link.h"
#include "controller/links/product_link_text.h"

#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

const std::string kHash = "0123456789ABCDEF0123456789ABCDEF01234567";

TEST(ProductLinkText, IsBuiltOnlyFromASizeAFortyCharacterHashAndAName) {
    const struct {
        unsigned long long size;
        std::string hash;
        const wchar_t* name;
        const wchar_t* text;
    } cases[] = {
        {1024, kHash, L"clip.avi", L"vexo://1024|0123456789ABCDEF0123456789ABCDEF01234567|clip.avi|"},
        {18446744073709551615ull, kHash, L"影片.rmvb",
         L"vexo://18446744073709551615|0123456789ABCDEF0123456789ABCDEF01234567|影片.rmvb|"},
        {0, kHash, L"clip.avi", L""},
        {1024, kHash.substr(0, 39), L"clip.avi", L""},
        {1024, kHash + "8", L"clip.avi", L""},
        {1024, "", L"clip.avi", L""},
        {1024, kHash, L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductLinkText(c.size, c.hash, c.name), c.text) << ToBytes(c.text, CP_UTF8);
}

TEST(LiveLink, ChannelLiesBetweenTheOuterBarsAndTheHashAfterTheScheme) {
    const struct {
        const wchar_t* link;
        std::string hash;
        const wchar_t* channel;
    } cases[] = {
        {L"vxlive://ABCDEF|channel one|", "ABCDEF", L"channel one"},
        {L"vxlive://ABCDEF|a|b|c|", "ABCDEF", L"a|b|c"},
        {L"vxlive://ABCDEF|", "ABCDEF", L""},
        {L"vxlive://ABCDEF|tail", "ABCDEF", L""},
        {L"vxlive://|channel|", "", L"channel"},
        {L"vxlive://0123456789ABCDEF0123456789ABCDEF01234567XYZ|c|",
         "0123456789ABCDEF0123456789ABCDEF01234567", L"c"},
        {L"vxlive://频道|c|", "\xC6\xB5\xB5\xC0", L"c"},  // the ANSI bytes of code page 936
        // no bar at all: nothing to take
        {L"vxlive://ABCDEF", "", L""},
        {L"", "", L""},
        // the first bar before the end of "://": no hash
        {L"vxlive|a|", "", L"a"},
        {L"x:/|a|", "", L"a"},
        {L"no colon|a|", "", L"a"},
    };
    ASSERT_EQ(::GetACP(), 936u) << "the tests run with the users' code page";
    for (const auto& c : cases) {
        const LiveLinkParts parts = ParseLiveLink(c.link);
        EXPECT_EQ(parts.hash, c.hash) << ToBytes(c.link, CP_UTF8);
        EXPECT_EQ(parts.channel, c.channel) << ToBytes(c.link, CP_UTF8);
    }
}

TEST(LiveLink, AHashCutInsideADoubleByteCharacterKeepsFortyBytes) {
    ASSERT_EQ(::GetACP(), 936u) << "the tests run with the users' code page";
    // 39 ASCII characters and then a two-byte character: the cut falls in it.
    const std::wstring link = L"vxlive://" + std::wstring(39, L'A') + L"频道|c|";
    EXPECT_EQ(ParseLiveLink(link).hash, std::string(39, 'A') + "\xC6");
}

}  // namespace
}  // namespace vexo
