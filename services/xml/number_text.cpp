#include "services/xml/number_text.h"

#include <charconv>

namespace vexo {

namespace {
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}
}  // namespace

std::wstring TrimSpace(const std::wstring& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

double ParseDecimal(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // from_chars never consults a locale; it only needs narrow characters,
    // and everything a number can contain is ASCII.
    std::string ascii;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        bool numeric = (c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' ||
                       c == L'+' || c == L'-';
        if (!numeric) break;
        ascii += static_cast<char>(c);
    }
    // A second sign right after the first ("+-1") is not a number.
    if (!ascii.empty() && (ascii[0] == '+' || ascii[0] == '-')) return 0.0;
    double value = 0.0;
    auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value,
                                  std::chars_format::general);
    if (parsed.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

}  // namespace vexo
