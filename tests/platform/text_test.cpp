/*
 * Checks the text helpers: printf-style wide formatting, conversion between wide text and code
 * page bytes, and case handling. The code page test depends on the system's ANSI setting.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vexo;

TEST(Text, WideFormatsTakeWideArgumentsWithLs) {
    EXPECT_EQ(FormatW(L"%ls|%d|%%", L"abc", 7), L"abc|7|%");
    EXPECT_EQ(FormatW(L"hash://%hs|0|", "0123"), L"hash://0123|0|");
    EXPECT_EQ(FormatW(L"%I64u", 12345678901234ull), L"12345678901234");
}

TEST(Text, LongFormatsGrowTheBuffer) {
    std::wstring big(5000, L'x');
    EXPECT_EQ(FormatW(L"<%ls>", big.c_str()), L"<" + big + L">");
}

TEST(Text, AnsiCodePageIsChinese) {
    // The player's users run with code page 936; the test world does too.
    EXPECT_EQ(::GetACP(), 936u);
    std::wstring text = L"正在缓冲";
    std::string bytes = ToBytes(text);
    // Code page 936 uses two bytes for each of the four characters; UTF-8 would need 12.
    EXPECT_EQ(bytes.size(), 8u);
    EXPECT_EQ(ToWide(bytes), text);
}

TEST(TextCase, FoldsLettersAndComparesWithoutCase) {
    EXPECT_EQ(LowerCase(L"VEXO://AbC|12"), L"vexo://abc|12");
    EXPECT_EQ(UpperCase(L"vxlive://x1"), L"VXLIVE://X1");
    EXPECT_TRUE(EqualNoCase(L"Invoke", L"INVOKE"));
    EXPECT_FALSE(EqualNoCase(L"invoke", L"invokes"));
    // The letter l and the digit 1 look alike but must stay different.
    EXPECT_FALSE(EqualNoCase(L"xml", L"xm1"));
    EXPECT_TRUE(EqualNoCase(L"", L""));
}
