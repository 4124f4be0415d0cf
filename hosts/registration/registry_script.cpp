/*
 * Turns registry script text into a tree of roots, keys and values by recursive descent. Next cuts
 * the text into tokens, Run reads the root blocks, and Body reads what stands between two braces,
 * calling itself for nested keys. Names and strings pass through Fill, which puts in the
 * placeholder values after the tokens are cut, so a value cannot act as syntax. The first error is
 * kept in the parser and ends the parse, and the caller then gets an empty tree.
 */
#include "hosts/registration/registry_script.h"

#include <cwctype>

namespace vexo {
namespace {

enum class TokenKind { End, Word, Quoted, Open, Close, Equals };

struct Token {
    TokenKind kind = TokenKind::End;
    std::wstring raw;  // a word as written, or quoted text with '' already made one quote
    int line = 0;
};

// Ordinal comparison without regard to case, so the match does not depend on the user's locale; -1
// means both strings are null-terminated.
bool SameWord(const std::wstring& a, const wchar_t* b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

bool IsKeyword(const std::wstring& word) {
    return SameWord(word, L"NoRemove") || SameWord(word, L"ForceRemove") || SameWord(word, L"val");
}

struct RootName {
    const wchar_t* name;
    HKEY root;
};

// Long and short spellings lead to the same predefined handle. These handles are not opened by the
// parser and need no closing.
const RootName kRoots[] = {
    {L"HKCR", HKEY_CLASSES_ROOT}, {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKCU", HKEY_CURRENT_USER}, {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKLM", HKEY_LOCAL_MACHINE}, {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKU", HKEY_USERS}, {L"HKEY_USERS", HKEY_USERS},
};

// Holds references to the text and the placeholders, so both must outlive the parser. One parser
// serves one run, since position and error are not reset.
class Parser {
public:
    Parser(const std::wstring& text, const std::vector<Placeholder>& placeholders)
        : text_(text), placeholders_(placeholders) {}

    bool Run(RegistryScript* script) {
        for (Token t = Next(); t.kind != TokenKind::End; t = Next()) {
            if (t.kind != TokenKind::Word) return Fail(t, L"a root key name expected");
            ScriptRoot root{nullptr, {}};
            for (const RootName& r : kRoots) {
                if (SameWord(t.raw, r.name)) root.root = r.root;
            }
            if (!root.root) return Fail(t, L"unknown root key '" + t.raw + L"'");
            if (!Expect(TokenKind::Open, L"'{' after the root key")) return false;
            if (!Body(&root.keys, nullptr)) return false;
            script->roots.push_back(std::move(root));
        }
        // Next also gives an End token for an unclosed quote, so reaching the end is not yet
        // success; the error text decides.
        return error_.empty();
    }

    const std::wstring& error() const { return error_; }

private:
    // Keys (and, inside a key, its named values) up to the closing brace.
    bool Body(std::vector<ScriptKey>* keys, ScriptKey* owner) {
        for (;;) {
            Token t = Next();
            // An unclosed quote arrives as an End token. Checking the error here keeps its
            // message, and also catches one that Peek ran into in the previous round.
            if (!error_.empty()) return false;
            if (t.kind == TokenKind::Close) return true;
            if (t.kind == TokenKind::End) return Fail(t, L"'}' missing at the end of the script");
            // Values need a key to belong to. Directly under a root there is no owner, so an
            // unquoted val falls through to Name, which rejects it as a keyword.
            if (owner && t.kind == TokenKind::Word && SameWord(t.raw, L"val")) {
                ScriptValue value;
                // The calls consume tokens from left to right and stop at the first failure, so
                // their order is the syntax: name, equals sign, type and text.
                if (!Name(Next(), &value.name) || !Expect(TokenKind::Equals, L"'=' after a value name") ||
                    !StringValue(&value.text)) {
                    return false;
                }
                owner->values.push_back(std::move(value));
                continue;
            }
            ScriptKey key;
            // Loops so that a second flag is met here and reported, instead of being taken for the
            // key's name.
            while (t.kind == TokenKind::Word && (SameWord(t.raw, L"NoRemove") || SameWord(t.raw, L"ForceRemove"))) {
                if (key.flag != KeyFlag::None) return Fail(t, L"a key takes one flag");
                key.flag = SameWord(t.raw, L"NoRemove") ? KeyFlag::NoRemove : KeyFlag::ForceRemove;
                t = Next();
            }
            if (!Name(t, &key.name)) return false;
            // Checked after the placeholders are filled in, so a backslash that came from a value
            // is refused as well.
            if (key.name.find(L'\\') != std::wstring::npos) return Fail(t, L"a key name is one key, not a path");
            // Both the default value and the block are optional. Peeking leaves a token that is
            // neither, such as the next key's name or the closing brace, for the next round.
            Token after = Peek();
            if (after.kind == TokenKind::Equals) {
                Next();
                std::wstring text;
                if (!StringValue(&text)) return false;
                key.defaultValue = std::move(text);
                after = Peek();
            }
            if (after.kind == TokenKind::Open) {
                Next();
                // The nested call adds its values to this local key and its subkeys to key.keys;
                // the key moves into its parent's list only after that call has returned, so the
                // pointers stay valid.
                if (!Body(&key.keys, &key)) return false;
            }
            keys->push_back(std::move(key));
        }
    }

    // "s" and a quoted string.
    bool StringValue(std::wstring* text) {
        Token type = Next();
        if (type.kind != TokenKind::Word || !SameWord(type.raw, L"s")) {
            return Fail(type, L"only string values (s) are supported");
        }
        Token value = Next();
        if (value.kind != TokenKind::Quoted) return Fail(value, L"a quoted string expected");
        return Fill(value, text);
    }

    bool Name(const Token& t, std::wstring* name) {
        // Only an unquoted word is held against the keywords: 'val' in quotes is an ordinary name.
        if (t.kind == TokenKind::Word && IsKeyword(t.raw)) return Fail(t, L"'" + t.raw + L"' names a key only in quotes");
        if (t.kind != TokenKind::Word && t.kind != TokenKind::Quoted) return Fail(t, L"a name expected");
        if (!Fill(t, name)) return false;
        // Tested after filling, since a name made of a placeholder alone becomes empty when its
        // value is empty.
        if (name->empty()) return Fail(t, L"an empty name");
        return true;
    }

    // The token's text with each %NAME% replaced by its value. The value is
    // appended as it is and never scanned again.
    bool Fill(const Token& t, std::wstring* out) {
        out->clear();
        const std::wstring& raw = t.raw;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != L'%') {
                out->push_back(raw[i]);
                continue;
            }
            // For %CLSID% at the start of the text, i is 0, close is 6 and the name is the 5
            // characters between them; i then moves to 6 and the loop goes on behind the closing
            // sign. For %% the name is empty and one percent sign is written.
            size_t close = raw.find(L'%', i + 1);
            if (close == std::wstring::npos) return Fail(t, L"'%' without its closing '%'");
            std::wstring name = raw.substr(i + 1, close - i - 1);
            i = close;
            if (name.empty()) {
                out->push_back(L'%');
                continue;
            }
            const Placeholder* found = nullptr;
            for (const Placeholder& p : placeholders_) {
                // There is no break, so of two placeholders with the same name the later one
                // counts.
                if (SameWord(p.name, name.c_str())) found = &p;
            }
            if (!found) return Fail(t, L"unknown placeholder %" + name + L"%");
            out->append(found->value);
        }
        return true;
    }

    bool Expect(TokenKind kind, const wchar_t* what) {
        Token t = Next();
        if (t.kind != kind) return Fail(t, std::wstring(what) + L" expected");
        return true;
    }

    // Reads a token and then restores position and line. An error met on the way stays recorded,
    // and Body stops on it in its next round.
    Token Peek() {
        size_t pos = pos_;
        int line = line_;
        Token t = Next();
        pos_ = pos;
        line_ = line;
        return t;
    }

    Token Next() {
        while (pos_ < text_.size() && std::iswspace(text_[pos_])) {
            if (text_[pos_] == L'\n') ++line_;
            ++pos_;
        }
        Token t;
        // Taken before the token is read, so an error about a quoted string that spans lines names
        // the line where it starts.
        t.line = line_;
        if (pos_ >= text_.size()) return t;
        const wchar_t c = text_[pos_];
        if (c == L'{' || c == L'}' || c == L'=') {
            ++pos_;
            t.kind = c == L'{' ? TokenKind::Open : c == L'}' ? TokenKind::Close : TokenKind::Equals;
            return t;
        }
        if (c == L'\'') {
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    Fail(t, L"a quoted string without its closing quote");
                    return Token{};
                }
                const wchar_t q = text_[pos_++];
                if (q == L'\n') ++line_;
                if (q != L'\'') {
                    t.raw.push_back(q);
                } else if (pos_ < text_.size() && text_[pos_] == L'\'') {
                    // Two quotes in a row stand for one and do not end the string: 'it''s' gives
                    // it's. A single quote followed by anything else closes it.
                    t.raw.push_back(L'\'');
                    ++pos_;
                } else {
                    break;
                }
            }
            t.kind = TokenKind::Quoted;
            return t;
        }
        // A word also ends at a brace, an equals sign or a quote, so a=s'b' needs no spaces and
        // gives four tokens.
        while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'{' && text_[pos_] != L'}' &&
               text_[pos_] != L'=' && text_[pos_] != L'\'') {
            t.raw.push_back(text_[pos_++]);
        }
        t.kind = TokenKind::Word;
        return t;
    }

    bool Fail(const Token& t, const std::wstring& message) {
        // Later failures are often consequences of the first, so only the first message is kept.
        // Returning false lets callers report and leave in one statement.
        if (error_.empty()) error_ = L"line " + std::to_wstring(t.line) + L": " + message;
        return false;
    }

    const std::wstring& text_;
    const std::vector<Placeholder>& placeholders_;
    size_t pos_ = 0;
    int line_ = 1;
    std::wstring error_;
};

}  // namespace

ScriptParseResult ParseRegistryScript(const std::wstring& text, const std::vector<Placeholder>& placeholders) {
    ScriptParseResult result;
    Parser parser(text, placeholders);
    result.ok = parser.Run(&result.script);
    if (!result.ok) {
        result.error = parser.error();
        // Roots finished before the error are already in the tree; they are dropped so that no
        // partial script can be applied.
        result.script = RegistryScript{};
    }
    return result;
}

}  // namespace vexo
