/*
 * Checks the percent encoding of single bytes through a table of named cases, then of a wide text
 * first turned into bytes. The encoder works on bytes, so the code page is settled by ToBytes
 * before it runs.
 */
#include "services/http/url_encode.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <ostream>

using vexo::UrlEncode;

namespace {

struct EncodeCase {
    const char* name;
    std::string input;
    std::string expected;
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }

class UrlEncodeCases : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeCases, EncodesEveryByteByTheRule) {
    EXPECT_EQ(UrlEncode(GetParam().input), GetParam().expected);
}

// The control-byte input gives its length, 4, because a string built from the bare literal would
// end before the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, UrlEncodeCases,
    ::testing::Values(
        EncodeCase{"Empty", "", ""},
        EncodeCase{"SafeSetUnchanged", "AZaz09.-_*", "AZaz09.-_*"},
        EncodeCase{"BlankIsPlus", "a b  c", "a+b++c"},
        EncodeCase{"SlashAndQueryMarks", "/?&=#%+", "%2F%3F%26%3D%23%25%2B"},
        EncodeCase{"TildeIsNotSafe", "~", "%7E"},
        EncodeCase{"HighBytesUpperHex", "\xC4\xFF\x80", "%C4%FF%80"},
        EncodeCase{"ControlAndZeroBytes", std::string("\r\n\t\0", 4), "%0D%0A%09%00"},
        EncodeCase{"DelAndQuote", "\x7F\"'", "%7F%22%27"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(UrlEncode, ChineseTextIsEncodedByteForByteInTheAnsiCodePage) {
    // Code page 936: the two characters are the four bytes C4 E3 BA C3.
    std::string bytes = vexo::ToBytes(L"你好 ok");
    // Four high bytes become four escapes, the blank becomes "+", and "ok" passes unchanged.
    EXPECT_EQ(UrlEncode(bytes), "%C4%E3%BA%C3+ok");
}

}  // namespace
