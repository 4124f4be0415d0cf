/*
 * Cuts links and addresses into lower-cased pieces by looking for separators, mostly from the
 * right, without checking what the pieces contain. SplitMediaLink chooses a branch by the link's
 * prefix, fills name and hash there, and trims the name's extension in one step shared by the
 * branches. GetUrlHost stands apart from it and uses only the prefix test.
 */
#include "services/keyword/link_parts.h"

#include "platform/text.h"

namespace vexo {

namespace {

constexpr size_t kHashChars = 40;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// The text before the last "|"; nothing when there is none.
std::wstring BeforeLastBar(const std::wstring& text) {
    const size_t bar = text.rfind(L'|');
    return bar == std::wstring::npos ? std::wstring() : text.substr(0, bar);
}

// The text after the last `c`; all of it when there is none.
std::wstring AfterLast(const std::wstring& text, wchar_t c) {
    const size_t at = text.rfind(c);
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

}  // namespace

MediaLinkParts SplitMediaLink(const std::wstring& original) {
    const std::wstring link = LowerCase(original);
    MediaLinkParts parts;
    if (StartsWith(link, L"vexo://")) {
        // "vexo://size|hash|name|": the name and the hash are the fields
        // before the last bar.
        std::wstring rest = BeforeLastBar(link);
        parts.name = AfterLast(rest, L'|');
        rest = BeforeLastBar(rest);
        parts.hash = AfterLast(rest, L'|');
    } else if (StartsWith(link, L"http://")) {
        const size_t last = link.rfind(L'/');
        const size_t before = last > 0 ? link.rfind(L'/', last - 1) : std::wstring::npos;
        parts.name = link.substr(last + 1);
        if (before != std::wstring::npos && last - before == kHashChars + 1)
            parts.hash = link.substr(before + 1, kHashChars);
        else
            parts.name = AfterLast(parts.name, L'=');
    } else if (StartsWith(link, L"vxlive")) {
        const std::wstring rest = link.substr(0, link.size() - 1);
        parts.name = AfterLast(rest, L'|');
        parts.hash = AfterLast(BeforeLastBar(rest), L'/');
    }
    const size_t dot = parts.name.rfind(L'.');
    if (dot != std::wstring::npos) parts.name.resize(dot);
    return parts;
}

std::wstring GetUrlHost(const std::wstring& address) {
    std::wstring host = LowerCase(address);
    // The prefix must go first, or its own slashes would end the host.
    if (StartsWith(host, L"http://")) host.erase(0, 7);
    host = host.substr(0, host.find(L'/'));
    return host.substr(0, host.find(L':'));
}

}  // namespace vexo
