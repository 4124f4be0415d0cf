/*
 * Finds the install folder from the registry, with the module's own folder as fallback, and
 * derives the data folder from it or from the environment. The functions keep no state.
 */
#include "services/settings/install_folders.h"

#include "services/settings/reg_path.h"

#include <vector>

namespace vexo {

const wchar_t kInstallKeyPath[] = L"SOFTWARE\\VEXO\\VexoPlayer";

std::wstring ModuleFolder(HMODULE module) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A truncated path returns the full buffer size, so only a smaller count is complete. The
        // buffer doubles from 260 and the search gives up once 33280 is too small.
        if (n < path.size()) break;
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    std::wstring full(path.data());
    size_t cut = full.rfind(L'\\');
    return cut == std::wstring::npos ? std::wstring() : full.substr(0, cut);
}

std::wstring FindInstallFolder(HKEY root, const std::wstring& keyPath, HMODULE module) {
    CRegPath key(root, keyPath);
    wchar_t folder[260] = {};  // 520 bytes, as the desktop player writes it
    // A failed read leaves the buffer alone, so a missing "Insertpath" keeps "Install".
    if (key.ReadString(L"", L"Install", folder, sizeof folder))
        key.ReadString(L"", L"Insertpath", folder, sizeof folder);
    if (folder[0] != L'\0') return folder;
    return ModuleFolder(module);
}

std::wstring DataFolderFor(const std::wstring& installFolder, int osCode) {
    if (osCode < kOsCodeVista) return installFolder + L"\\";
    std::wstring profile;
    DWORD n = ::GetEnvironmentVariableW(L"ALLUSERSPROFILE", nullptr, 0);
    if (n > 0) {
        std::vector<wchar_t> value(n);
        DWORD got = ::GetEnvironmentVariableW(L"ALLUSERSPROFILE", value.data(), n);
        // The first call counts the terminating zero, the second does not on success; a count of n
        // or more means the value grew in between.
        if (got > 0 && got < n) profile.assign(value.data(), got);
    }
    return profile + L"\\VexoPlayer\\";
}

}  // namespace vexo
