#include "tests/plugin/plugin_world.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "services/settings/install_folders.h"

#include <windows.h>

namespace vexo::test {

namespace {

bool CreateKey(HKEY parent, const std::wstring& path, UniqueRegKey* key) {
    return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             key->put(), nullptr) == ERROR_SUCCESS;
}

bool SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// The system's cryptographic providers are looked up in HKLM, so the
// private machine tree carries a copy of them.
bool CopyCryptography(HKEY machine) {
    const wchar_t path[] = L"Software\\Microsoft\\Cryptography";
    UniqueRegKey from, to;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, from.put()) != ERROR_SUCCESS) return true;
    return CreateKey(machine, path, &to) && ::RegCopyTreeW(from.get(), nullptr, to.get()) == ERROR_SUCCESS;
}

}  // namespace

std::wstring PluginLibraryPath() {
    wchar_t self[MAX_PATH];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npVexoInsert.dll";
}

std::string ScriptString(const std::wstring& text) {
    std::string out = "\"";
    for (char c : ToBytes(text, CP_UTF8)) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

bool PluginWorld::Prepare(PlayerInstall& install, std::string* failed) {
    if (!data_.ready()) return *failed = "data folder", false;
    if (!clip_.ok()) return *failed = "clip", false;
    if (!install.LayOut(failed)) return false;
    UniqueRegKey machine, installKey, option;
    if (!CreateKey(HKEY_CURRENT_USER, registry_.path() + L"\\HKLM", &machine) || !CopyCryptography(machine.get()))
        return *failed = "private machine tree", false;
    if (!CreateKey(machine.get(), kInstallKeyPath, &installKey) || !SetText(installKey.get(), L"Install", install.folder()))
        return *failed = "Install value", false;
    if (!CreateKey(machine.get(), L"Software\\VexoPlayer\\Option", &option) ||
        !SetText(option.get(), L"DefaultLan", L"2052"))
        return *failed = "DefaultLan value", false;
    return true;
}

PageHostRun PluginWorld::RunPage(const std::string& element, const std::string& script,
                                 std::vector<std::wstring> options) {
    const std::string html = "<!DOCTYPE html>\n<html><body>\n" + element + "\n<script type=\"text/x-pagehost\">\n" +
                             script + "</script>\n</body></html>\n";
    const std::wstring page = dir_.File(L"page-" + std::to_wstring(++runs_) + L".html");
    WriteFileBytes(page, html);
    std::vector<std::wstring> args{page, L"--plugin", PluginLibraryPath(), L"--registry-root", registry_.path()};
    args.insert(args.end(), options.begin(), options.end());
    return RunPageHost(args, dir_.File(L"output-" + std::to_wstring(runs_) + L".txt"));
}

}  // namespace vexo::test
