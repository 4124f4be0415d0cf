/*
 * Turns JSON text into a tree of Json values by recursive descent. Value picks the kind from the
 * next character and calls itself for array items and object fields, while at_, the one position
 * shared by the parser's methods, moves forward. A failure at any depth is passed up to
 * Json::Parse as false, and the output may then be partly filled.
 */
#include "tests/seed/json_value.h"

#include <cstdlib>

namespace vexo::test {

namespace {
// One static object, so the references that failed lookups return stay valid after the call.
const Json& NullJson() {
    static const Json null;
    return null;
}
}  // namespace

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : t_(text) {}

    // Space may follow the value but nothing else: "1 2" fails because at_ stops before the 2.
    bool Whole(Json* out) {
        if (!Value(out)) return false;
        Space();
        return at_ == t_.size();
    }

private:
    void Space() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
            ++at_;
    }
    bool Eat(char c) {
        Space();
        if (at_ >= t_.size() || t_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        // compare clips the length at the end of the text, so a cut-off word like "tru" is unequal
        // and at_ does not move.
        if (t_.compare(at_, n, w) != 0) return false;
        at_ += n;
        return true;
    }
    bool String(std::string* out) {
        if (!Eat('"')) return false;
        while (at_ < t_.size() && t_[at_] != '"') {
            char c = t_[at_++];
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (at_ >= t_.size()) return false;
            char e = t_[at_++];
            switch (e) {
                case 'n': *out += '\n'; break;
                case 't': *out += '\t'; break;
                case 'r': *out += '\r'; break;
                case 'b': *out += '\b'; break;
                case 'f': *out += '\f'; break;
                case 'u': {
                    if (at_ + 4 > t_.size()) return false;
                    long code = std::strtol(t_.substr(at_, 4).c_str(), nullptr, 16);
                    at_ += 4;
                    *out += code < 0x80 ? static_cast<char>(code) : '?';
                    break;
                }
                default: *out += e; break;  // \" \\ \/
            }
        }
        return Eat('"');
    }
    bool Value(Json* v) {
        Space();
        if (at_ >= t_.size()) return false;
        char c = t_[at_];
        if (c == '{') {
            ++at_;
            v->kind_ = Json::Kind::Object;
            // The empty object is handled first because the loop demands a key each time round,
            // which also makes {"a":1,} fail.
            if (Eat('}')) return true;
            do {
                std::string key;
                Json item;
                if (!String(&key) || !Eat(':') || !Value(&item)) return false;
                // A repeated key keeps its last value.
                v->fields_[key] = std::move(item);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++at_;
            v->kind_ = Json::Kind::Array;
            if (Eat(']')) return true;
            do {
                Json item;
                if (!Value(&item)) return false;
                v->items_.push_back(std::move(item));
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v->kind_ = Json::Kind::String;
            return String(&v->string_);
        }
        if (Word("true") || Word("false")) {
            v->kind_ = Json::Kind::Bool;
            // at_ is already past the word: "true" ends in "ue" and "false" in "se", so the letter
            // before the "e" decides.
            v->boolean_ = t_[at_ - 1] == 'e' && t_[at_ - 2] == 'u';
            return true;
        }
        // Nothing to set, since a new Json is already null.
        if (Word("null")) return true;
        const char* begin = t_.c_str() + at_;
        char* end = nullptr;
        v->number_ = std::strtod(begin, &end);
        // strtod consumed nothing, so the text is no value at all, as with "not json".
        if (end == begin) return false;
        at_ += static_cast<size_t>(end - begin);
        v->kind_ = Json::Kind::Number;
        return true;
    }

    const std::string& t_;
    size_t at_ = 0;
};

bool Json::Parse(const std::string& text, Json* out) {
    *out = Json{};
    return JsonParser(text).Whole(out);
}

const Json& Json::operator[](const std::string& key) const {
    // Values other than objects have no fields, so a lookup in them also gives null.
    auto it = fields_.find(key);
    return it == fields_.end() ? NullJson() : it->second;
}

const Json& Json::operator[](size_t index) const {
    return index < items_.size() ? items_[index] : NullJson();
}

}  // namespace vexo::test
