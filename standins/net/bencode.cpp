/*
 * Reads bencoded text by recursive descent: BencodeParser walks one position forward through the
 * text and fills the private fields of a BValue tree. Value picks the form by its first character
 * and calls itself for the members of lists and dictionaries. A failure at any depth ends the
 * whole parse, and ParseBencode hands the tree over only when the value also ends where the text
 * does.
 */
#include "standins/net/bencode.h"

#include <cctype>

namespace vexo::net {

namespace {
constexpr int kMaxDepth = 32;
}

// Goes through the members one after another, at a cost that grows with their number. The pointer
// refers into this value and lasts only as long as its dictionary is left unchanged.
const BValue* BValue::Find(const std::string& key) const {
    if (kind_ != Kind::Dict) return nullptr;
    for (const auto& member : dict_)
        if (member.first == key) return &member.second;
    return nullptr;
}

class BencodeParser {
public:
    // Keeps a reference, so the text must outlive the parser.
    explicit BencodeParser(const std::string& text) : t_(text) {}

    bool Value(BValue* out, int depth) {
        // The outermost value has depth 0 and depth 33 is refused, which bounds the recursion on
        // deeply nested input.
        if (depth > kMaxDepth || pos_ >= t_.size()) return false;
        // begin_ and end_ take in the type letter or length prefix: for "4:spam" alone they are 0
        // and 6.
        out->begin_ = pos_;
        char c = t_[pos_];
        bool ok = false;
        if (c == 'i') {
            out->kind_ = BValue::Kind::Integer;
            ++pos_;
            ok = Integer('e', &out->integer_);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            out->kind_ = BValue::Kind::Bytes;
            ok = Bytes(&out->bytes_);
        } else if (c == 'l') {
            out->kind_ = BValue::Kind::List;
            ++pos_;
            ok = true;
            // The loop also stops at the end of the text; Expect then fails, so an unclosed list
            // is refused.
            while (ok && pos_ < t_.size() && t_[pos_] != 'e') {
                out->list_.emplace_back();
                ok = Value(&out->list_.back(), depth + 1);
            }
            ok = ok && Expect('e');
        } else if (c == 'd') {
            out->kind_ = BValue::Kind::Dict;
            ++pos_;
            ok = true;
            while (ok && pos_ < t_.size() && t_[pos_] != 'e') {
                std::string key;
                // Comparing with the last key alone is enough to keep all keys rising, and the
                // strict comparison refuses duplicates too.
                ok = Bytes(&key) && (out->dict_.empty() || out->dict_.back().first < key);
                if (!ok) break;
                out->dict_.emplace_back(std::move(key), BValue());
                ok = Value(&out->dict_.back().second, depth + 1);
            }
            ok = ok && Expect('e');
        }
        out->end_ = pos_;
        return ok;
    }

    bool AtEnd() const { return pos_ == t_.size(); }

private:
    bool Expect(char c) {
        if (pos_ >= t_.size() || t_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // Decimal digits up to `terminator`; no leading zeros, no "-0".
    bool Integer(char terminator, long long* out) {
        bool negative = false;
        if (pos_ < t_.size() && t_[pos_] == '-' && terminator == 'e') {
            negative = true;
            ++pos_;
        }
        size_t start = pos_;
        long long v = 0;
        while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) {
            // Eighteen digits fit a long long, so the sum below cannot overflow.
            if (pos_ - start >= 18) return false;
            v = v * 10 + (t_[pos_] - '0');
            ++pos_;
        }
        size_t digits = pos_ - start;
        if (digits == 0 || (digits > 1 && t_[start] == '0') || (negative && v == 0)) return false;
        if (!Expect(terminator)) return false;
        *out = negative ? -v : v;
        return true;
    }

    bool Bytes(std::string* out) {
        long long length = 0;
        if (pos_ < t_.size() && t_[pos_] == '0' && pos_ + 1 < t_.size() && t_[pos_ + 1] == ':') {
            pos_ += 2;
            out->clear();
            return true;
        }
        // The length is compared with the bytes left, not added to pos_, so a huge length cannot
        // wrap around.
        if (!Integer(':', &length) || length < 0 ||
            static_cast<unsigned long long>(length) > t_.size() - pos_)
            return false;
        out->assign(t_, pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return true;
    }

    const std::string& t_;
    size_t pos_ = 0;
};

bool ParseBencode(const std::string& text, BValue* out) {
    BencodeParser parser(text);
    BValue value;
    if (!parser.Value(&value, 0) || !parser.AtEnd()) return false;
    *out = std::move(value);
    return true;
}

}  // namespace vexo::net
