/*
 * Decodes link text in one pass from left to right, either into UTF-16 units or into bytes that
 * are converted at the end. Both decoders read their digits through HexAt and copy a malformed
 * escape unchanged, so bad input does not make decoding fail.
 */
#include "controller/url_text.h"

#include "platform/text.h"

#include <cwctype>

namespace vexo {

namespace {

constexpr unsigned kChineseCodePage = 936;

int HexValue(int c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The value of `digits` hex digits at text[at], or -1.
template <typename Text>
int HexAt(const Text& text, size_t at, size_t digits) {
    // Lets callers ask at or past the end of the text: a cut-off escape gives -1 instead of a read
    // out of range.
    if (at + digits > text.size()) return -1;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int d = HexValue(static_cast<int>(text[at + i]));
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

std::wstring DecodeUnits(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'u' &&
                   HexAt(text, i + 2, 4) >= 0) {
            out += static_cast<wchar_t>(HexAt(text, i + 2, 4));
            // Five here and one from the loop step over the six characters of an escape such as
            // "%u4E2D".
            i += 5;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::wstring DecodeBytes(const std::wstring& text) {
    const std::string bytes = ToBytes(text);
    // Bytes are gathered before conversion because a character may take two: "%D6%D0" is one
    // character in code page 936.
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int value = bytes[i] == '%' ? HexAt(bytes, i + 1, 2) : -1;
        // The second "%" is consumed as well, so "%%41" becomes "%41" and is not decoded further.
        if (bytes[i] == '%' && i + 1 < bytes.size() && bytes[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (value >= 0) {
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return ToWide(out, kChineseCodePage);
}

std::wstring Trim(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first])) ++first;
    while (last > first && std::iswspace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

std::wstring DecodeScriptUrl(const std::wstring& text) {
    const size_t percent = text.find(L'%');
    if (percent == std::wstring::npos) return Trim(text);
    // The first "%" decides for the whole text: once units are chosen, a later "%20" stays as
    // written.
    const bool units = percent + 1 < text.size() && text[percent + 1] == L'u';
    return units ? DecodeUnits(text) : DecodeBytes(text);
}

}  // namespace vexo
