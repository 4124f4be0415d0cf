// The decoder for text from the page: UTF-8 and percent escapes in one pass.
#include "hosts/script/script_text_decoder.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexo::script;

TEST(ScriptTextDecoder, Cases) {
    struct Case { std::string input; std::wstring expected; };
    // Escapes give bytes, which are then read as UTF-8: E4 B8 AD becomes 4E2D. In "%%41" the first
    // percent sign stands for itself and %41 gives A. In "50%%" the first again stands for itself,
    // and the last begins an escape that is cut short, so decoding ends there.
    const Case cases[] = {
        {"plain", L"plain"},
        {"a%20b%E4%B8%ADc", L"a b\u4E2Dc"},
        {"%e4%b8%ad", L"\u4E2D"},
        {"%C3%A9", L"\u00E9"},
        {"%c3%a9", L"\u00E9"},
        {"%u4E2D", L"%u4E2D"},
        {"x%u", L"x%u"},
        {"%41%7a", L"Az"},
        {"%%41", L"%A"},
        {"50%%", L"50%"},
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"\xE4\xB8\xAD!", L"\u4E2D!"},
        // Cut short or malformed: what was decoded before stays.
        {"ab%C3x", L"ab"},
        {"ab%C3", L"ab"},
        {"ab%E4%B8", L"ab"},
        {"ab%E4%B8%A", L"ab"},
        {"ab%4", L"ab"},
        {"ab%", L"ab"},
        {"ab%zz", L"ab"},
        {"ab\xC3", L"ab"},
        {"ab\xE4\xB8", L"ab"},
        {"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeScriptText(c.input), c.expected) << c.input;
}

TEST(ScriptTextDecoder, NeverReadsPastTheGivenLength) {
    const char text[] = "ab%E4%B8%AD";
    // Nine characters end just after the third percent sign, so the character lacks its last byte
    // and only "ab" remains, though the rest lies in memory.
    EXPECT_EQ(DecodeScriptText(text, 9), L"ab");
    EXPECT_EQ(DecodeScriptText(text, 2), L"ab");
    EXPECT_EQ(DecodeScriptText(nullptr, 5), L"");
}

TEST(ScriptTextDecoder, EncodesEachCodeUnit) {
    struct Case { std::wstring input; std::string expected; };
    // The surrogate pair comes out as two sequences of three bytes, one for each half, where
    // standard UTF-8 would use a single sequence of four.
    const Case cases[] = {
        {L"abc", "abc"},
        {L"\u00E9", "\xC3\xA9"},
        {L"\u4E2D", "\xE4\xB8\xAD"},
        {L"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
        {L"5.9.133", "5.9.133"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeScriptText(c.input), c.expected);
    EXPECT_EQ(DecodeScriptText(EncodeScriptText(L"\u4E2D\u00E9x")), L"\u4E2D\u00E9x");
}
