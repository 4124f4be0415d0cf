// The browser's download cache (WinINet): a media link the browser has
// already fetched may be played as the task of that file.
#pragma once

#include <string>

namespace vexo {

// The local file the cache holds for the address; empty when the cache has
// no entry for it, or the entry's file is gone.
std::wstring FindCachedFile(const std::wstring& url);

}  // namespace vexo
