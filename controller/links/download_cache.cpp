/*
 * Looks an address up in the WinINet cache with two calls, one for the record's size and one for
 * the record itself.
 */
#include "controller/links/download_cache.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

namespace vexo {

std::wstring FindCachedFile(const std::wstring& url) {
    if (url.empty()) return {};
    DWORD size = 0;
    // The sizing call has to fail with ERROR_INSUFFICIENT_BUFFER; any other outcome gives no size
    // to work with.
    if (::GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < sizeof(INTERNET_CACHE_ENTRY_INFOW))
        return {};
    // DWORD elements keep the record aligned.
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    entry->dwStructSize = sizeof *entry;
    if (!::GetUrlCacheEntryInfoW(url.c_str(), entry, &size) || !entry->lpszLocalFileName)
        return {};
    // The entry's path pointer leads into the buffer, so the text is copied before the buffer
    // goes.
    const std::wstring path = entry->lpszLocalFileName;
    if (path.empty() || ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return path;
}

}  // namespace vexo
