/*
 * Splits the argument Vantrel.exe is started with into its call name, link and number, and decodes
 * the link. An argument of another form comes back with `recognised` false and empty texts.
 */
#include "standins/desktop_player/vantrel_command.h"

#include "platform/text.h"

#include <windows.h>

namespace vexo::desktop {

namespace {
constexpr wchar_t kApiPrefix[] = L"-apinameparam.";

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}
}  // namespace

std::wstring PercentDecode(const std::wstring& text) {
    std::string bytes;
    std::wstring plain;
    // Decoded bytes are held back until a plain character or the end, because one character may
    // span several escapes: "%C3%A9" has to be converted as a pair to give a single letter.
    auto flush = [&] {
        if (!bytes.empty()) plain += ToWide(bytes, CP_UTF8);
        bytes.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters, so a "%" near the end, or one before other
        // characters than hex digits, is copied as it stands.
        bool escape = text[i] == L'%' && i + 2 < text.size();
        int high = escape ? HexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            flush();
            plain += text[i];
        }
    }
    flush();
    return plain;
}

VantrelCall ParseVantrelArgument(const std::wstring& argument) {
    VantrelCall call;
    const size_t prefix = std::char_traits<wchar_t>::length(kApiPrefix);
    if (argument.compare(0, prefix, kApiPrefix) != 0) return call;
    size_t first = argument.find(L'|', prefix);
    // The number is cut at the last bar, so the link may contain bars itself:
    // "-apinameparam.A|x|y|1" has bars at 15, 17 and 19, giving "A", "x|y" and "1".
    size_t last = argument.rfind(L'|');
    // With a single bar both searches meet at the same place, and link and number cannot be told
    // apart.
    if (first == std::wstring::npos || last == first) return call;
    call.recognised = true;
    call.api = argument.substr(prefix, first - prefix);
    call.link = argument.substr(first + 1, last - first - 1);
    call.decodedLink = PercentDecode(call.link);
    call.number = argument.substr(last + 1);
    return call;
}

}  // namespace vexo::desktop
