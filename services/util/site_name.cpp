#include "services/util/site_name.h"

#include <windows.h>

#include <cwchar>

namespace vexo {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Country and generic endings stripped before the site label is taken; the
// order matters (".edu.cn" loses ".cn" first, then ".edu").
const wchar_t* const kSuffixes[] = {
    L".cn",  L".jp",  L".ru",   L".hk",  L".cc",  L".me",  L".la",  L".tw", L".asia",
    L".com", L".net", L".info", L".gov", L".org", L".biz", L".edu", L".tv",
};

}  // namespace

std::wstring GetHostOfAddress(const std::wstring& address) {
    std::wstring host = address;
    if (!host.empty()) ::CharLowerBuffW(&host[0], static_cast<DWORD>(host.size()));
    // Secure pages name their site the same way as plain ones.
    if (StartsWith(host, L"http://"))
        host.erase(0, 7);
    else if (StartsWith(host, L"https://"))
        host.erase(0, 8);
    host = host.substr(0, host.find(L'/'));
    host = host.substr(0, host.find(L':'));
    return host;
}

std::wstring GetSiteName(const std::wstring& address) {
    std::wstring host = GetHostOfAddress(address);

    size_t lastDot = host.rfind(L'.');
    if (host.find(L'.', 1) != std::wstring::npos &&
        std::wcstol(host.c_str() + lastDot + 1, nullptr, 10) > 0)
        return host;  // a dotted IPv4 address

    for (const wchar_t* suffix : kSuffixes)
        if (EndsWith(host, suffix)) host.resize(host.size() - std::wcslen(suffix));

    lastDot = host.rfind(L'.');
    return lastDot == std::wstring::npos ? host : host.substr(lastDot + 1);
}

}  // namespace vexo
