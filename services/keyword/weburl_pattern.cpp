/*
 * Tests a host against a list piece with plain string searches instead of a regular-expression
 * engine. WebUrlPieceMatches builds two pattern texts, ParseLiteralPattern reduces each to a
 * literal and an anchor flag, and PatternMatches does the search.
 */
#include "services/keyword/weburl_pattern.h"

#include <cwchar>

namespace vexo {

namespace {

// Characters with a meaning of their own in the platform's pattern syntax.
constexpr wchar_t kPatternCharacters[] = L"\\.*+?[](){}|^$!";

// wcschr also finds the terminating zero, so a zero character is excluded by hand.
bool IsPatternCharacter(wchar_t c) { return c != L'\0' && std::wcschr(kPatternCharacters, c); }

}  // namespace

std::optional<LiteralPattern> ParseLiteralPattern(const std::wstring& pattern) {
    LiteralPattern parsed;
    size_t at = 0;
    if (pattern.rfind(L"^", 0) == 0) {
        parsed.anchored = true;
        at = 1;
    } else if (pattern.rfind(L".*", 0) == 0) {
        // Leading "any text" and finding the rest anywhere are one thing.
        at = 2;
    }
    while (at < pattern.size()) {
        const wchar_t c = pattern[at];
        // Must come before the general test, which would refuse the backslash itself.
        if (c == L'\\' && at + 1 < pattern.size() && pattern[at + 1] == L'.') {
            parsed.literal += L'.';
            at += 2;
        } else if (IsPatternCharacter(c)) {
            return std::nullopt;
        } else {
            parsed.literal += c;
            ++at;
        }
    }
    return parsed;
}

// rfind from position 0 can only match at the start. An empty literal matches any subject.
bool PatternMatches(const LiteralPattern& pattern, const std::wstring& subject) {
    return pattern.anchored ? subject.rfind(pattern.literal, 0) == 0
                            : subject.find(pattern.literal) != std::wstring::npos;
}

bool WebUrlPieceMatches(const std::wstring& piece, const std::wstring& host) {
    std::wstring escaped;
    for (size_t i = piece.rfind(L".", 0) == 0 ? 1 : 0; i < piece.size(); ++i) {
        if (piece[i] == L'.') escaped += L'\\';
        escaped += piece[i];
    }
    for (const std::wstring& text : {L"^" + escaped, L".*\\." + escaped}) {
        const std::optional<LiteralPattern> pattern = ParseLiteralPattern(text);
        if (pattern && PatternMatches(*pattern, host)) return true;
    }
    return false;
}

}  // namespace vexo
