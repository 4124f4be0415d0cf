// The two patterns of a "weburl" piece: the literal language they are
// written in, and what a piece matches.
#include "services/keyword/weburl_pattern.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

TEST(LiteralPattern, OnlyLiteralsWithEscapedDotsParse) {
    const struct {
        std::wstring pattern;
        bool parses;
        bool anchored;
        std::wstring literal;
    } cases[] = {
        {L"^example\\.com", true, true, L"example.com"},
        {L".*\\.example\\.com", true, false, L".example.com"},
        {L"^", true, true, L""},
        {L"plain-text_1", true, false, L"plain-text_1"},
        {L"^a.b", false, false, L""},     // an unescaped dot is any character
        {L"^a\\", false, false, L""},     // a trailing backslash
        {L"^a\\d", false, false, L""},    // an abbreviation
        {L"^a*", false, false, L""},
        {L"^a+b", false, false, L""},
        {L"^a?b", false, false, L""},
        {L"^[ab]", false, false, L""},
        {L"^(a)", false, false, L""},
        {L"^{a}", false, false, L""},
        {L"^a|b", false, false, L""},
        {L"^a$", false, false, L""},
        {L"^!a", false, false, L""},
        {L"^a^", false, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pattern));
        const std::optional<LiteralPattern> parsed = ParseLiteralPattern(c.pattern);
        ASSERT_EQ(parsed.has_value(), c.parses);
        if (!parsed) continue;
        EXPECT_EQ(parsed->anchored, c.anchored);
        EXPECT_EQ(parsed->literal, c.literal);
    }
}

TEST(WebUrlPiece, MatchesAtTheStartOrAfterADot) {
    const struct {
        std::wstring piece;
        std::wstring host;
        bool matches;
    } cases[] = {
        {L"example.com", L"example.com", true},
        {L"example.com", L"example.com.cn", true},        // more labels follow
        {L"example.com", L"www.example.com", true},
        {L"example.com", L"a.b.example.com", true},
        {L"example.com", L"badexample.com", false},       // follows a letter directly
        {L"example.com", L"1example.com", false},         // follows a digit directly
        {L"example.com", L"example.org", false},
        {L"example.com", L"examplexcom", false},          // the dot is a dot, not any character
        {L".example.com", L"example.com", true},          // one leading dot goes
        {L".example.com", L"www.example.com", true},
        {L".example.com", L"badexample.com", false},
        {L"..example.com", L"a..example.com", true},      // only one goes
        {L"..example.com", L"www.example.com", false},
        {L"video", L"video.example.com", true},
        {L"video", L"tv.video.example.com", true},
        {L"video", L"myvideo.com", false},
        {L".", L"anything.com", true},                    // "^" alone matches every host
        {L"a*b.com", L"a*b.com", false},                  // other pattern characters: no pattern
        {L"a+b.com", L"www.a+b.com", false},
        {L"(x).com", L"(x).com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.piece) + " on " + testing::PrintToString(c.host));
        EXPECT_EQ(WebUrlPieceMatches(c.piece, c.host), c.matches);
    }
}

}  // namespace
}  // namespace vexo::test
