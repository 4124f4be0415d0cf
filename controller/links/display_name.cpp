/*
 * Picks the display name out of a media link's text. DisplayName lowers the link once, chooses a
 * rule by its prefix and lets the helpers cut that lowered copy, so the prefixes compared must be
 * lower-case too.
 */
#include "controller/links/display_name.h"

#include "platform/text.h"

namespace vexo {

namespace {

constexpr size_t kHashSegmentDistance = 41;  // "/" + 40 hash characters, then "/"

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// What follows the last of `separators`; all of the text without one.
std::wstring AfterLast(const std::wstring& text, const wchar_t* separators) {
    // The separators are a set of characters, not a string to be matched whole.
    const size_t at = text.find_last_of(separators);
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

std::wstring WithoutTrailingBar(const std::wstring& text) {
    // Only one bar is dropped; left in place, it would make AfterLast return an empty name.
    return !text.empty() && text.back() == L'|' ? text.substr(0, text.size() - 1) : text;
}

std::wstring ProductName(const std::wstring& d) {
    const size_t first = d.find(L'|');
    if (first == std::wstring::npos) return {};
    const size_t second = d.find(L'|', first + 1);
    if (second == std::wstring::npos) return {};
    const size_t third = d.find(L'|', second + 1);
    return d.substr(second + 1, third == std::wstring::npos ? std::wstring::npos : third - second - 1);
}

std::wstring HttpName(const std::wstring& d) {
    const size_t last = d.rfind(L'/');
    // Without a slash, last is npos and last + 1 wraps to 0, so the tail is the whole text.
    const std::wstring tail = d.substr(last + 1);
    if (last != std::wstring::npos && last > 0) {
        const size_t before = d.rfind(L'/', last - 1);
        if (before != std::wstring::npos && last - before == kHashSegmentDistance) return tail;
    }
    return AfterLast(tail, L"=");
}

}  // namespace

std::wstring DisplayName(const std::wstring& mediaUrl) {
    const std::wstring d = LowerCase(mediaUrl);
    if (StartsWith(d, L"vexo://")) return ProductName(d);
    if (StartsWith(d, L"vxhtp://")) return AfterLast(WithoutTrailingBar(d), L"\\");
    if (StartsWith(d, L"http://")) return HttpName(d);
    if (StartsWith(d, L"vxlive")) return AfterLast(WithoutTrailingBar(d), L"|");
    if (d.find(L'.') == std::wstring::npos) return {};
    return AfterLast(d, d.find(L'/') != std::wstring::npos ? L"/" : L"\\");
}

}  // namespace vexo
