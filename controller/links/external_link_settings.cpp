/*
 * Supplies the server and key for resolving links, from the registry or from built-in values. Each
 * value is checked on its own and replaces its default only when it passes, so a server from the
 * registry can be paired with the built-in key.
 */
#include "controller/links/external_link_settings.h"

#include "services/settings/reg_path.h"


namespace vexo {

const wchar_t kPlayerOptionKeyPath[] = L"Software\\VexoPlayer\\Option";
const wchar_t kLinkServerValue[] = L"LinkServer";
const wchar_t kLinkKeyValue[] = L"LinkKey";

namespace {

constexpr size_t kMaxPortDigits = 5;
constexpr unsigned long kMaxPort = 65535;
constexpr DWORD kValueChars = 256;

bool IsHostChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'.' || c == L'-';
}

bool ReadValue(const CRegPath& option, const wchar_t* name, std::wstring& value) {
    wchar_t buffer[kValueChars] = {};
    // The size passed is in bytes: 512 for 256 characters.
    if (!option.ReadString(L"", name, buffer, sizeof buffer)) return false;
    value = buffer;
    return true;
}

}  // namespace

ExternalLinkSettings DefaultExternalLinkSettings() {
    return {L"link.vexo-resolve.example", "Vx7#qLm2@Rt9"};
}

bool IsUsableLinkKey(const std::string& key) {
    if (key.size() != kLinkKeyLength) return false;
    for (char c : key)
        if (c < '!' || c > '~') return false;
    return true;
}

bool IsUsableLinkServer(const std::wstring& server) {
    const size_t colon = server.find(L':');
    // Without a colon the count is npos, and the host is the whole text.
    const std::wstring host = server.substr(0, colon);
    if (host.empty()) return false;
    for (wchar_t c : host)
        if (!IsHostChar(c)) return false;
    if (colon == std::wstring::npos) return true;
    // All that follows the first colon must be the port, so "host:80:1" fails at its second colon.
    const std::wstring port = server.substr(colon + 1);
    // Five digits give at most 99999, so the sum below cannot overflow before the range is
    // checked.
    if (port.empty() || port.size() > kMaxPortDigits) return false;
    unsigned long number = 0;
    for (wchar_t c : port) {
        if (c < L'0' || c > L'9') return false;
        number = number * 10 + static_cast<unsigned long>(c - L'0');
    }
    // "host:0" and "host:70000" are refused, while "host:00080" passes as 80.
    return number >= 1 && number <= kMaxPort;
}

ExternalLinkSettings LoadExternalLinkSettings(HKEY root) {
    ExternalLinkSettings settings = DefaultExternalLinkSettings();
    const CRegPath option(root, kPlayerOptionKeyPath);
    std::wstring server;
    if (ReadValue(option, kLinkServerValue, server) && IsUsableLinkServer(server))
        settings.server = server;
    std::wstring key;
    if (ReadValue(option, kLinkKeyValue, key)) {
        // Only ASCII can pass the key check; anything wider is refused whole.
        std::string ascii;
        bool narrow = true;
        for (wchar_t c : key) {
            // The mask alone would turn a wide character into an ASCII one, such as 0x0141 into
            // "A", so the flag records that one was seen.
            if (c > 0x7F) narrow = false;
            ascii += static_cast<char>(c & 0x7F);
        }
        if (narrow && IsUsableLinkKey(ascii)) settings.key = ascii;
    }
    return settings;
}

}  // namespace vexo
