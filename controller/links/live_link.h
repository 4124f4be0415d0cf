// A live link "vxlive://<hash>|<channel>|" taken apart into what the network
// engine's AddLiveTask is given.
#pragma once

#include <string>

namespace vexo {

struct LiveLinkParts {
    std::string hash;      // ANSI, at most 40 bytes; empty when the link has none
    std::wstring channel;  // empty when the link has fewer than two "|"
};

// The channel is what lies between the first and the last "|". The hash is
// what follows the first ":" by three characters ("://") up to the first
// "|"; a link without a "|", or whose first "|" comes before that point,
// has none.
LiveLinkParts ParseLiveLink(const std::wstring& link);

}  // namespace vexo
