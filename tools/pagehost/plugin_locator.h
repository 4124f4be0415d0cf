// Finding a plug-in library the way a browser does on Windows: every key
// under "SOFTWARE\MozillaPlugins" (of HKEY_CURRENT_USER, then of
// HKEY_LOCAL_MACHINE) is one plug-in; the one that lists the MIME type as a
// subkey of its "MimeTypes" key and whose "Path" value names an existing
// file is the one to load.
#pragma once

#include <optional>
#include <string>

namespace vexo::pagehost {

constexpr wchar_t kPluginsKeyPath[] = L"SOFTWARE\\MozillaPlugins";

struct PluginLocation {
    std::wstring path;  // the library
    std::wstring key;   // where it was found, e.g. "HKLM\SOFTWARE\MozillaPlugins\@x/Y"
};

std::optional<PluginLocation> FindRegisteredPlugin(const std::wstring& mimeType);

}  // namespace vexo::pagehost
