#include "tests/controlhost/control_world.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "services/settings/install_folders.h"
#include "tools/controlhost/control_page.h"

#include "vexo_insert.h"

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

int RunRegsvr32(const std::wstring& flags, const std::wstring& library, const std::wstring& output) {
    return RunProcess(L"regsvr32.exe " + flags + L" \"" + library + L"\"", output);
}

}  // namespace

std::wstring ControlLibraryPath() {
    wchar_t self[MAX_PATH];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npVexoInsert.dll";
}

ControlRegistration::ControlRegistration(const std::wstring& library) : library_(library) {
    registered_ = RunRegsvr32(L"/s", library_, dir_.File(L"register.txt"));
}

int ControlRegistration::Unregister() {
    if (unregistered_ < 0) unregistered_ = RunRegsvr32(L"/u /s", library_, dir_.File(L"unregister.txt"));
    return unregistered_;
}

std::string ScriptString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ObjectElement(const std::vector<std::pair<std::string, std::string>>& params, int width, int height) {
    const std::string braced = controlhost::ClassIdText(CLSID_VexoCtrl);
    std::string element = "<object id=\"player\" classid=\"clsid:" + braced.substr(1, braced.size() - 2) +
                          "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
    for (const auto& [name, value] : params) element += "  <param name=\"" + name + "\" value=\"" + value + "\">\n";
    return element + "</object>";
}

bool ControlWorld::Prepare(PlayerInstall& install, std::string* failed) {
    if (!data_.ready()) return *failed = "data folder", false;
    if (!clip_.ok()) return *failed = "clip", false;
    std::wstring error;
    if (!seed_.Start(clip_, {}, &error)) return *failed = "seed server: " + ToBytes(error, CP_UTF8), false;
    if (!install.WithSeeds({seed_.BaseUrl()}).LayOut(failed)) return false;
    UniqueRegKey machine, installKey, option;
    if (!CreateKey(HKEY_CURRENT_USER, registry_.path() + L"\\HKLM", &machine) || !CopyCryptography(machine.get()))
        return *failed = "private machine tree", false;
    if (!CreateKey(machine.get(), kInstallKeyPath, &installKey) ||
        !SetText(installKey.get(), L"Install", install.folder()))
        return *failed = "Install value", false;
    if (!CreateKey(machine.get(), L"Software\\VexoPlayer\\Option", &option) ||
        !SetText(option.get(), L"DefaultLan", L"2052"))
        return *failed = "DefaultLan value", false;
    return true;
}

ControlHostRun ControlWorld::RunPage(const std::string& element, const std::string& script,
                                     std::vector<std::wstring> options) {
    const std::string html = "<!DOCTYPE html>\n<html><body>\n" + element +
                             "\n<script type=\"text/x-controlhost\">\n" + script + "</script>\n</body></html>\n";
    const std::wstring page = dir_.File(L"page-" + std::to_wstring(++runs_) + L".html");
    WriteFileBytes(page, html);
    std::vector<std::wstring> args{page, L"--registry-root", registry_.path()};
    args.insert(args.end(), options.begin(), options.end());
    return RunControlHost(args, dir_.File(L"output-" + std::to_wstring(runs_) + L".txt"));
}

}  // namespace vexo::test
