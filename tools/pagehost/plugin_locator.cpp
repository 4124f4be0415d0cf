/*
 * Walks the plug-in keys of the user's hive, then the machine's, and returns the first entry that
 * passes every check. FindRegisteredPlugin runs FindUnder on each hive, which vets candidates with
 * ReadText and IsFile. An entry that fails a check is skipped, so a broken registration does not
 * hide a good one after it.
 */
#include "tools/pagehost/plugin_locator.h"

#include "platform/handle.h"

#include <windows.h>

#include <vector>

namespace vexo::pagehost {

namespace {

// A REG_SZ (or REG_EXPAND_SZ, expanded) value; false when missing or of another type.
bool ReadText(HKEY key, const wchar_t* name, std::wstring* text) {
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // Registry strings may be stored without their terminating null; the extra zeroed element
    // supplies it. 10 bytes give 5 + 1 = 6 elements.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    std::wstring value = buffer.data();
    if (type == REG_EXPAND_SZ) {
        // The first call only asks for the length. Zero means failure, and the unexpanded text is
        // then kept.
        DWORD needed = ::ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
        std::vector<wchar_t> expanded(needed + 1, L'\0');
        if (needed && ::ExpandEnvironmentStringsW(value.c_str(), expanded.data(), needed + 1)) value = expanded.data();
    }
    *text = value;
    return true;
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<PluginLocation> FindUnder(HKEY root, const wchar_t* rootName, const std::wstring& mimeType) {
    UniqueRegKey plugins;
    if (::RegOpenKeyExW(root, kPluginsKeyPath, 0, KEY_READ, plugins.put()) != ERROR_SUCCESS) return std::nullopt;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set anew on each pass, because RegEnumKeyExW overwrites it with the length of the name
        // it found.
        DWORD length = 256;
        LONG status = ::RegEnumKeyExW(plugins.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) continue;  // a name no plug-in uses
        // The normal way out is ERROR_NO_MORE_ITEMS, though other errors end the walk too.
        if (status != ERROR_SUCCESS) break;
        UniqueRegKey plugin, mime;
        if (::RegOpenKeyExW(plugins.get(), name, 0, KEY_READ, plugin.put()) != ERROR_SUCCESS) continue;
        if (::RegOpenKeyExW(plugin.get(), (L"MimeTypes\\" + mimeType).c_str(), 0, KEY_READ, mime.put()) !=
            ERROR_SUCCESS)
            continue;
        std::wstring path;
        if (!ReadText(plugin.get(), L"Path", &path) || !IsFile(path)) continue;
        return PluginLocation{path, std::wstring(rootName) + L"\\" + kPluginsKeyPath + L"\\" + name};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PluginLocation> FindRegisteredPlugin(const std::wstring& mimeType) {
    // A user's own plug-in wins over the machine's.
    if (auto found = FindUnder(HKEY_CURRENT_USER, L"HKCU", mimeType)) return found;
    return FindUnder(HKEY_LOCAL_MACHINE, L"HKLM", mimeType);
}

}  // namespace vexo::pagehost
