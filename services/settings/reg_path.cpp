/*
 * Reads, writes and deletes below one registry path. Each method opens its own key, held by a
 * UniqueRegKey that closes it on every return, and turns any registry error into false without
 * saying which. Only ReadString takes a further sub-path.
 */
#include "services/settings/reg_path.h"

#include "platform/handle.h"

#include <algorithm>
#include <vector>

namespace vexo {

bool CRegPath::ReadString(const std::wstring& subPath, const std::wstring& valueName,
                          wchar_t* buffer, DWORD bufferBytes) const {
    // The size is given in bytes: 520 make 260 characters. Refusing 0 keeps `capacity - 1` below
    // from wrapping.
    const DWORD capacity = bufferBytes / sizeof(wchar_t);
    if (!buffer || capacity == 0) return false;
    UniqueRegKey key;
    if (::RegOpenKeyExW(root_, (basePath_ + subPath).c_str(), 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // Asks for type and size only. An empty string stored with its zero has 2 bytes, so it passes
    // and empties the caller's buffer.
    if (::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size <= 1)
        return false;
    // The stored data need not end with a zero, and may not fit: read it
    // whole, then copy what fits and terminate it ourselves.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    // The value can change between the two queries, so the type is checked again and `got`
    // replaces the earlier size.
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // One character is kept for the zero: a 520-byte buffer takes at most 259 characters of text.
    const size_t chars = std::min<size_t>(got / sizeof(wchar_t), capacity - 1);
    std::copy(data.begin(), data.begin() + chars, buffer);
    buffer[chars] = L'\0';
    return true;
}

bool CRegPath::WriteString(const std::wstring& valueName, const std::wstring& text) const {
    UniqueRegKey key;
    if (::RegCreateKeyExW(root_, basePath_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS)
        return false;
    // The stored size includes the terminating zero: "ab" takes 6 bytes.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

bool CRegPath::DeleteKey(const std::wstring& subKeyName) const {
    UniqueRegKey key;
    if (::RegOpenKeyExW(root_, basePath_.c_str(), 0, KEY_WRITE, key.put()) != ERROR_SUCCESS)
        return false;
    return ::RegDeleteKeyW(key.get(), subKeyName.c_str()) == ERROR_SUCCESS;
}

}  // namespace vexo
