/*
 * Parses JSON by recursive descent: JsonReader walks one index over the text and writes straight
 * into the JValue tree as a friend of that class. Value looks at the first character and hands
 * over to the method for that kind, and Object and Array call Value again for their contents. The
 * first error returns false through all levels, with no recovery. JValue::Parse builds into a
 * local value, so callers never see a half-filled tree.
 */
#include "standins/net/json_value.h"

#include <cctype>
#include <cstdlib>

namespace vexo::net {

namespace {
// Bounds the recursion of Value, Object and Array, so that deeply nested input cannot exhaust the
// stack. The outermost value has depth 0, and a value at depth 65 is refused.
constexpr int kMaxDepth = 64;

// Writes one code point as one to four bytes: the lead byte carries the top bits and each
// following byte six more. For 0xE9 the top bits are 3, giving C3, and the low six are 0x29,
// giving A9.
void AppendUtf8(unsigned long cp, std::string* out) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : t_(text) {}

    bool Document(JValue* out) {
        Space();
        if (!Value(out, 0)) return false;
        Space();
        // Anything left after the value, such as a second value, makes the whole text invalid.
        return p_ == t_.size();
    }

private:
    void Space() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r'))
            ++p_;
    }

    // Moves on only when the whole word matches. Near the end of the text compare sees a shorter
    // piece, which cannot be equal, so no separate length check is needed.
    bool Word(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (t_.compare(p_, n, word) != 0) return false;
        p_ += n;
        return true;
    }

    // Expects white space to be skipped already. Any character that starts no other kind goes to
    // Number, which refuses it if no digit follows the optional minus.
    bool Value(JValue* out, int depth) {
        if (depth > kMaxDepth || p_ >= t_.size()) return false;
        char c = t_[p_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out->kind_ = JValue::Kind::String;
            return String(&out->text_);
        }
        if (c == 't' || c == 'f') {
            out->kind_ = JValue::Kind::Bool;
            out->boolean_ = c == 't';
            return Word(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out->kind_ = JValue::Kind::Null;
            return Word("null");
        }
        return Number(out);
    }

    bool Object(JValue* out, int depth) {
        out->kind_ = JValue::Kind::Object;
        ++p_;
        Space();
        // Only an empty object may close here. After a comma the loop insists on a quoted name, so
        // {"a":1,} is refused.
        if (p_ < t_.size() && t_[p_] == '}') return ++p_, true;
        for (;;) {
            Space();
            std::string name;
            if (p_ >= t_.size() || t_[p_] != '"' || !String(&name)) return false;
            Space();
            if (p_ >= t_.size() || t_[p_++] != ':') return false;
            Space();
            // The member is added first and then parsed in place. The pointer to it stays valid
            // because the nested call grows only the vectors of that new value, not this one.
            // Repeated names are all kept.
            out->members_.emplace_back(std::move(name), JValue());
            if (!Value(&out->members_.back().second, depth + 1)) return false;
            Space();
            if (p_ >= t_.size()) return false;
            char c = t_[p_++];
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    bool Array(JValue* out, int depth) {
        out->kind_ = JValue::Kind::Array;
        ++p_;
        Space();
        if (p_ < t_.size() && t_[p_] == ']') return ++p_, true;
        for (;;) {
            Space();
            out->elements_.emplace_back();
            // After a trailing comma, as in [1,], Value meets the closing bracket and fails.
            if (!Value(&out->elements_.back(), depth + 1)) return false;
            Space();
            if (p_ >= t_.size()) return false;
            char c = t_[p_++];
            if (c == ']') return true;
            if (c != ',') return false;
        }
    }

    // Takes exactly four digits in either case: "00e9" builds up 0, 0, 14, 233.
    bool Hex4(unsigned long* out) {
        if (p_ + 4 > t_.size()) return false;
        unsigned long v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = t_[p_++];
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned long>(d);
        }
        *out = v;
        return true;
    }

    // Starts on the opening quote, which the caller has already seen, and ends just past the
    // closing one. Text is appended to *out, so callers pass an empty string. Object uses it for
    // member names too.
    bool String(std::string* out) {
        ++p_;  // the opening quote
        for (;;) {
            if (p_ >= t_.size()) return false;
            char c = t_[p_++];
            if (c == '"') return true;
            // Control characters must be escaped in JSON. The cast matters where char is signed:
            // bytes of UTF-8 text would otherwise be negative and be refused here.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (p_ >= t_.size()) return false;
            char e = t_[p_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'u': {
                    unsigned long cp = 0;
                    if (!Hex4(&cp)) return false;
                    // Code points above 0xFFFF come as two escapes, a high half and a low half,
                    // each carrying ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. A high half without its partner is an error.
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned long low = 0;
                        if (!Word("\\u") || !Hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(cp, out);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    // Checks the JSON grammar by hand before converting, since strtoll alone would accept forms
    // such as "+1" or "007".
    bool Number(JValue* out) {
        size_t start = p_;
        if (p_ < t_.size() && t_[p_] == '-') ++p_;
        size_t digits = p_;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        // Zero may stand alone or before a fraction, so 0 and 0.5 pass while 01 is refused.
        if (p_ == digits || (p_ - digits > 1 && t_[digits] == '0')) return false;
        bool integral = true;
        if (p_ < t_.size() && t_[p_] == '.') {
            integral = false;
            size_t f = ++p_;
            while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
            if (p_ == f) return false;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            // Any exponent makes the number non-integral, even 1e3. Such numbers are still valid
            // JSON, but their value is not stored and AsInteger returns false for them.
            integral = false;
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            size_t e = p_;
            while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
            if (p_ == e) return false;
        }
        out->kind_ = JValue::Kind::Number;
        std::string text = t_.substr(start, p_ - start);
        out->integral_ = integral && text.size() <= 19;
        if (out->integral_) out->integer_ = std::strtoll(text.c_str(), nullptr, 10);
        return true;
    }

    // Only a reference, so the text must outlive the reader; Parse keeps the reader local for the
    // length of one call.
    const std::string& t_;
    // Index of the next unread character. It never goes beyond the text's size, which Word relies
    // on, as compare throws for a start past the end.
    size_t p_ = 0;
};

bool JValue::AsInteger(long long* out) const {
    if (kind_ != Kind::Number || !integral_) return false;
    *out = integer_;
    return true;
}

// Searches in text order, so the first of several equal names wins. The pointer leads into this
// object and is lost when the object is changed or destroyed.
const JValue* JValue::Find(const std::string& name) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const auto& m : members_)
        if (m.first == name) return &m.second;
    return nullptr;
}

bool JValue::Parse(const std::string& text, JValue* out) {
    JsonReader reader(text);
    JValue value;
    if (!reader.Document(&value)) return false;
    *out = std::move(value);
    return true;
}

}  // namespace vexo::net
