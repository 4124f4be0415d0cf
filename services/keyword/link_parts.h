// What the keyword check reads out of links and addresses.
#pragma once

#include <string>

namespace vexo {

struct MediaLinkParts {
    std::wstring hash;  // the task hash the link names, lower-cased
    std::wstring name;  // its file or channel name without the extension, lower-cased
};

// Product, http and live links; any other link gives two empty parts.
MediaLinkParts SplitMediaLink(const std::wstring& link);

// The host of an address, lower-cased, without "http://", path and port.
std::wstring GetUrlHost(const std::wstring& address);

}  // namespace vexo
