/*
 * Splits a live link by the positions of its first colon and its first and last bars.
 */
#include "controller/links/live_link.h"

#include "controller/engine_interfaces.h"
#include "platform/text.h"

namespace vexo {

namespace {
constexpr size_t kSchemeMarkLength = 3;  // "://"
}  // namespace

LiveLinkParts ParseLiveLink(const std::wstring& link) {
    LiveLinkParts parts;
    const size_t firstBar = link.find(L'|');
    if (firstBar == std::wstring::npos) return parts;
    const size_t lastBar = link.rfind(L'|');
    if (lastBar > firstBar) parts.channel = link.substr(firstBar + 1, lastBar - firstBar - 1);

    const size_t colon = link.find(L':');
    // This keeps firstBar - start from wrapping below zero; above, the hash starts at 6 + 3 = 9
    // and has 2 characters.
    if (colon != std::wstring::npos && colon + kSchemeMarkLength <= firstBar) {
        const size_t start = colon + kSchemeMarkLength;
        parts.hash = ToBytes(link.substr(start, firstBar - start));
        if (parts.hash.size() > static_cast<size_t>(kTaskHashLength))
            parts.hash.resize(kTaskHashLength);
    }
    return parts;
}

}  // namespace vexo
