// The name shown and reported for a link, by link kind.
#include "controller/links/display_name.h"

#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

TEST(DisplayName, EachLinkKindGivesItsNameInLowerCase) {
    const struct {
        const wchar_t* url;
        const wchar_t* name;
    } cases[] = {
        // product links: the third field
        {L"vexo://1024|0123456789ABCDEF0123456789ABCDEF01234567|Movie.RMVB|", L"movie.rmvb"},
        {L"VEXO://1024|HASH|片名.rmvb|extra|", L"片名.rmvb"},
        {L"vexo://1024|HASH|no-third-bar.avi", L"no-third-bar.avi"},
        {L"vexo://1024|HASH|", L""},
        {L"vexo://1024", L""},
        // product http links: after the last backslash, the trailing bar gone
        {L"vxhtp://host/path\\Clip.avi|", L"clip.avi"},
        {L"vxhtp://host/a\\b\\Last.mkv|", L"last.mkv"},
        {L"vxhtp://host/clip.avi\\name.avi", L"name.avi"},
        {L"vxhtp://host/clip.avi|", L"vxhtp://host/clip.avi"},
        // plain http links: a 40-character hash segment keeps the last part whole
        {L"http://host/0123456789ABCDEF0123456789ABCDEF01234567/get?f=a=b", L"get?f=a=b"},
        {L"http://host/dir/get.php?file=Movie.avi", L"movie.avi"},
        {L"HTTP://Host/dir/Clip.AVI", L"clip.avi"},
        {L"http://host/0123456789ABCDEF0123456789ABCDEF0123456/x=y", L"y"},  // 39 characters
        {L"http://host/dir/", L""},
        // live links: after the last bar, the trailing bar gone
        {L"vxlive://HASH|Channel One|", L"channel one"},
        {L"VXLIVE://HASH|a|b|", L"b"},
        {L"vxlive://HASH|", L"vxlive://hash"},
        // anything else: needs a dot; after the last "/", else the last backslash
        {L"C:\\Movies\\Film.AVI", L"film.avi"},
        {L"\\\\server\\share\\clip.mkv", L"clip.mkv"},
        {L"ftp://host/dir/clip.avi", L"clip.avi"},
        {L"bdhd://host/a\\b.rmvb", L"a\\b.rmvb"},
        {L"C:\\Movies\\noextension", L""},
        {L"clip.avi", L"clip.avi"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayName(c.url), c.name) << ToBytes(c.url, CP_UTF8);
}

}  // namespace
}  // namespace vexo
