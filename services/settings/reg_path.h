// Registry access under one root key and base path; every operation opens
// and closes its key, and string reads never leave a buffer unterminated.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

class CRegPath {
public:
    CRegPath(HKEY root, std::wstring basePath) : root_(root), basePath_(std::move(basePath)) {}

    // Reads root\<base><subPath>\valueName into `buffer` (bufferBytes long).
    // Only a REG_SZ or REG_EXPAND_SZ value of more than one byte is read; it
    // is cut to fit and always ends with a zero. Anything else (missing key or
    // value, another type) leaves the buffer as it was and returns false.
    bool ReadString(const std::wstring& subPath, const std::wstring& valueName, wchar_t* buffer,
                    DWORD bufferBytes) const;
    // Creates root\<base> when needed and sets a REG_SZ value.
    bool WriteString(const std::wstring& valueName, const std::wstring& text) const;
    // Deletes root\<base>\subKeyName, which must have no sub-keys itself.
    bool DeleteKey(const std::wstring& subKeyName) const;

private:
    HKEY root_;
    std::wstring basePath_;
};

}  // namespace vexo
