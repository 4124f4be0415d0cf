// The two regular expressions a "weburl" piece stands for, "^p" and ".*\.p"
// (p: the piece with its dots escaped). Their language is a literal with
// "\." escapes, anchored at the start or found anywhere, and so is all this
// reads: a pattern with any other regular-expression character is one that
// does not parse, and matches nothing.
#pragma once

#include <optional>
#include <string>

namespace vexo {

struct LiteralPattern {
    bool anchored = false;  // "^": the subject begins with the literal
    std::wstring literal;   // otherwise it contains it somewhere
};

// None when the pattern is not of that language.
std::optional<LiteralPattern> ParseLiteralPattern(const std::wstring& pattern);
// A match need not reach the end of the subject.
bool PatternMatches(const LiteralPattern& pattern, const std::wstring& subject);

// The piece of a "weburl" list (trimmed, lower-cased, not empty) against a
// host: either pattern matching is a match.
bool WebUrlPieceMatches(const std::wstring& piece, const std::wstring& host);

}  // namespace vexo
