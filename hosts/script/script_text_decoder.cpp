/*
 * Converts text between UTF-8 bytes and 16-bit code units for the script binding. Decoding is one
 * forward pass: a Reader holds the position, the main loop chooses by the current byte, and a
 * percent sign hands over to the escape decoder, which moves the same Reader. Any step that
 * reports false ends the loop, and the text gathered so far is returned. Encoding is a separate
 * loop that writes no escapes.
 */
#include "hosts/script/script_text_decoder.h"

namespace vexo::script {

namespace {

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Joins five bits of the lead with six of the next byte: C3 A9 gives 0xC0 | 0x29 = 0xE9.
wchar_t TwoByte(unsigned lead, unsigned next) {
    return static_cast<wchar_t>(((lead & 0x1F) << 6) | (next & 0x3F));
}
// Four bits, then six and six: E4 BD A0 gives 0x4000 | 0xF40 | 0x20 = 0x4F60.
wchar_t ThreeByte(unsigned lead, unsigned second, unsigned third) {
    return static_cast<wchar_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
}

class Reader {
public:
    Reader(const char* bytes, std::size_t length) : p_(reinterpret_cast<const unsigned char*>(bytes)), n_(length) {}

    bool AtEnd() const { return i_ >= n_; }
    // The subtraction is unsigned, so it holds only while i_ stays at or below n_; callers test
    // AtEnd or Has before they Peek or Skip.
    bool Has(std::size_t count) const { return n_ - i_ >= count; }
    unsigned char Peek(std::size_t ahead = 0) const { return p_[i_ + ahead]; }
    void Skip(std::size_t count) { i_ += count; }

    // Two hexadecimal digits at the reading position; false (nothing read)
    // when they are missing or not hexadecimal.
    bool HexByte(unsigned* value) {
        if (!Has(2)) return false;
        const int high = HexValue(Peek()), low = HexValue(Peek(1));
        if (high < 0 || low < 0) return false;
        *value = static_cast<unsigned>(high * 16 + low);
        i_ += 2;
        return true;
    }
    // "%" and two hexadecimal digits: one further byte of a multi-byte escape.
    bool NextEscapedByte(unsigned* value) {
        // The percent sign stays consumed even when the digits after it fail, which does not
        // matter because the caller then stops decoding.
        if (AtEnd() || Peek() != '%') return false;
        ++i_;
        return HexByte(value);
    }

private:
    const unsigned char* p_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// The body of an escape, after its "%": false when decoding ends here.
bool DecodeEscapeBody(Reader& in, std::wstring* out) {
    if (in.AtEnd()) return false;
    if (in.Peek() == 'u') {
        // Only the "u" is consumed, so the digits after it are copied as ordinary characters and
        // "%u4F60" comes out unchanged.
        out->append(L"%u");
        in.Skip(1);
        return true;
    }
    // Taken before HexByte moves the position; the high digit decides how many more escaped bytes
    // belong to this character.
    const int first = HexValue(in.Peek());
    unsigned lead = 0;
    if (!in.HexByte(&lead)) return false;
    if (first >= 0 && first <= 7) {
        out->push_back(static_cast<wchar_t>(lead));
        return true;
    }
    unsigned second = 0, third = 0;
    if (first == 0xC || first == 0xD) {
        // Each further byte needs its own percent sign: "%C3%A9" gives the single unit 0xE9, while
        // "%C3" alone appends nothing and ends the text.
        if (!in.NextEscapedByte(&second)) return false;
        out->push_back(TwoByte(lead, second));
        return true;
    }
    if (!in.NextEscapedByte(&second) || !in.NextEscapedByte(&third)) return false;
    out->push_back(ThreeByte(lead, second, third));
    return true;
}

}  // namespace

std::wstring DecodeScriptText(const char* bytes, std::size_t length) {
    std::wstring out;
    if (!bytes) return out;
    Reader in(bytes, length);
    while (!in.AtEnd()) {
        const unsigned char c = in.Peek();
        if (c == '%') {
            in.Skip(1);
            // "%%" gives one "%", and what follows the pair is read as an escape body.
            if (!in.AtEnd() && in.Peek() == '%') {
                out.push_back(L'%');
                in.Skip(1);
                if (in.AtEnd()) break;
            }
            // A failed body keeps what was already decoded: "ab%4" gives "ab".
            if (!DecodeEscapeBody(in, &out)) break;
        } else if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            in.Skip(1);
        } else if (c >= 0xC0 && c <= 0xDF) {
            if (!in.Has(2)) break;
            out.push_back(TwoByte(c, in.Peek(1)));
            in.Skip(2);
        } else {
            if (!in.Has(3)) break;
            out.push_back(ThreeByte(c, in.Peek(1), in.Peek(2)));
            in.Skip(3);
        }
    }
    return out;
}

std::string EncodeScriptText(const std::wstring& text) {
    std::string out;
    // A lower bound only, since a unit may need up to three bytes.
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const unsigned u = static_cast<unsigned>(wc) & 0xFFFF;
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // For example 0x20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace vexo::script
