/*
 * Parses one JSON text by recursive descent into a JsonValue tree, and reads log files as one such
 * text per line. Parse hands the text to a JsonParser, whose methods share a single read position
 * and fill the caller's value in place. A syntax error travels up as false, and Parse then clears
 * the half-filled result. ReadJsonLines sorts lines into parsed values and a count of bad ones,
 * and WaitForJsonLines repeats that read until enough lines have arrived.
 */
#include "tests/desktop_player/json_reader.h"

#include "tests/support/temp_dir.h"

#include <windows.h>

#include <cstdlib>

namespace vexo::test {

namespace {
// One shared static, so the operators can return a reference that stays valid and can itself be
// indexed again.
const JsonValue& MissingValue() {
    static const JsonValue missing;
    return missing;
}
}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    auto it = members_.find(key);
    return it == members_.end() ? MissingValue() : it->second;
}

// A value that is not an array has no elements, so every index on it gives the missing value.
const JsonValue& JsonValue::operator[](size_t index) const {
    return index < elements_.size() ? elements_[index] : MissingValue();
}

size_t JsonValue::size() const {
    return kind_ == Kind::Array ? elements_.size() : members_.size();
}

// Keeps a reference to the text, which must outlive the parser. Each method starts at pos_ and
// moves it past what it accepted.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s_(text) {}

    bool ParseAll(JsonValue* out) {
        if (!Value(out)) return false;
        Space();
        // Anything but whitespace after the value fails the parse: "1 2" stops at position 2 of 3.
        return pos_ == s_.size();
    }

private:
    void Space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' ||
                                    s_[pos_] == '\n'))
            ++pos_;
    }
    bool Eat(char c) {
        Space();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Word(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        // Near the end of the text compare sees fewer than n characters, so a cut-off "tru" does
        // not match and pos_ stays put.
        if (s_.compare(pos_, n, word) != 0) return false;
        pos_ += n;
        return true;
    }

    // Three bytes are enough because the caller passes four hex digits, at most 0xFFFF. For
    // example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
    static void AppendUtf8(unsigned code, std::string* out) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Appends to `out` without clearing it, so callers pass an empty string. Text that ends before
    // the closing quote is an error.
    bool String(std::string* out) {
        if (!Eat('"')) return false;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (pos_ >= s_.size()) return false;
            char e = s_[pos_++];
            switch (e) {
            case '"': *out += '"'; break;
            case '\\': *out += '\\'; break;
            case '/': *out += '/'; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                if (pos_ + 4 > s_.size()) return false;
                char* end = nullptr;
                std::string digits = s_.substr(pos_, 4);
                unsigned code = static_cast<unsigned>(std::strtoul(digits.c_str(), &end, 16));
                if (end != digits.c_str() + 4) return false;
                pos_ += 4;
                AppendUtf8(code, out);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    // Chooses by the first character. Brackets and quotes are left for the called method to
    // consume, and whatever is not a literal word is tried as a number.
    bool Value(JsonValue* out) {
        Space();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        if (c == '{') return Object(out);
        if (c == '[') return Array(out);
        if (c == '"') {
            out->kind_ = JsonValue::Kind::String;
            return String(&out->text_);
        }
        if (Word("true")) {
            out->kind_ = JsonValue::Kind::Bool;
            out->boolean_ = true;
            return true;
        }
        if (Word("false")) {
            out->kind_ = JsonValue::Kind::Bool;
            return true;
        }
        if (Word("null")) {
            out->kind_ = JsonValue::Kind::Null;
            return true;
        }
        const char* start = s_.c_str() + pos_;
        char* end = nullptr;
        out->number_ = std::strtod(start, &end);
        // No conversion means no value starts here; this also refuses the "]" after a trailing
        // comma, as in "[1,]".
        if (end == start) return false;
        pos_ += static_cast<size_t>(end - start);
        out->kind_ = JsonValue::Kind::Number;
        return true;
    }

    bool Array(JsonValue* out) {
        Eat('[');
        out->kind_ = JsonValue::Kind::Array;
        if (Eat(']')) return true;
        do {
            // The element is added first and parsed in place. Nested calls touch only that
            // element, so the pointer to it holds until they return.
            out->elements_.emplace_back();
            if (!Value(&out->elements_.back())) return false;
        } while (Eat(','));
        return Eat(']');
    }

    bool Object(JsonValue* out) {
        Eat('{');
        out->kind_ = JsonValue::Kind::Object;
        if (Eat('}')) return true;
        do {
            std::string key;
            // A key is required after each comma, so "{"a":1,}" fails here.
            if (!String(&key) || !Eat(':')) return false;
            if (!Value(&out->members_[key])) return false;
        } while (Eat(','));
        return Eat('}');
    }

    const std::string& s_;
    size_t pos_ = 0;
};

bool JsonValue::Parse(const std::string& text, JsonValue* out) {
    *out = JsonValue();
    // `out` was reset above because the parser sets only the fields a value needs; "false", for
    // one, relies on boolean_ already being false.
    JsonParser parser(text);
    if (parser.ParseAll(out)) return true;
    *out = JsonValue();
    return false;
}

JsonLines ReadJsonLines(const std::wstring& path) {
    JsonLines result;
    std::string bytes = ReadFileBytes(path);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without a newline still counts. If it is only half written it adds to `bad`.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        JsonValue value;
        if (JsonValue::Parse(line, &value))
            result.lines.push_back(std::move(value));
        else
            ++result.bad;
    }
    return result;
}

JsonLines WaitForJsonLines(const std::wstring& path, size_t count, unsigned timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        // Each pass reads the whole file afresh, so a line that was incomplete last time is not
        // still counted as bad.
        JsonLines log = ReadJsonLines(path);
        // At least one read happens even with a zero time-out, and on time-out the caller gets
        // whatever was there. The unsigned subtraction stays right when the tick count wraps.
        if (log.lines.size() >= count || ::GetTickCount() - start >= timeoutMs) return log;
        ::Sleep(10);
    }
}

}  // namespace vexo::test
