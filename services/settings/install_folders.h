// Where the product is installed and where its per-machine data lives,
// decided from the registry, this library's own location and the OS version.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

// The installation key under HKEY_LOCAL_MACHINE.
extern const wchar_t kInstallKeyPath[];
// OS codes from this one up are Vista and later.
constexpr int kOsCodeVista = 106;

// The folder of a loaded module: its path cut at the last backslash.
std::wstring ModuleFolder(HMODULE module);

// "Install" under root\keyPath; only when that read succeeds may
// "Insertpath" replace it. Empty result: the module's folder.
std::wstring FindInstallFolder(HKEY root, const std::wstring& keyPath, HMODULE module);

// On Vista and later the all-users profile + "\VexoPlayer\", before that the
// install folder + "\". Always ends with a backslash.
std::wstring DataFolderFor(const std::wstring& installFolder, int osCode);

}  // namespace vexo
