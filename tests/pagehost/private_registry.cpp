/*
 * Gives each test object its own registry tree and fills it with plug-in or installation keys. The
 * constructor builds the path from the process id and a counter, and the destructor deletes the
 * tree. RegisterPlugin writes below the root it is handed, so with a predefined root it needs an
 * active Redirect to stay inside the tree. NameInstallation opens the tree through the real
 * HKEY_CURRENT_USER and therefore has to run while no redirection is active.
 */
#include "tests/pagehost/private_registry.h"

#include "platform/handle.h"
#include "services/settings/install_folders.h"

namespace vexo::test {

namespace {

bool SetText(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    // The size is in bytes and includes the terminating null: "ab" is stored as 6 bytes.
    return ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool Create(HKEY parent, const std::wstring& path, UniqueRegKey* key) {
    return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             key->put(), nullptr) == ERROR_SUCCESS;
}

bool CopyCryptography(HKEY machine) {
    const wchar_t path[] = L"Software\\Microsoft\\Cryptography";
    UniqueRegKey from, to;
    // A source key that cannot be opened counts as success with nothing copied, so the caller goes
    // on.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, from.put()) != ERROR_SUCCESS) return true;
    return Create(machine, path, &to) && ::RegCopyTreeW(from.get(), nullptr, to.get()) == ERROR_SUCCESS;
}

}  // namespace

bool PrivateRegistry::NameInstallation(const std::wstring& installFolder, std::string* failed) {
    UniqueRegKey machine, installKey, option;
    // The comma stores the name of the failed step and then yields false as the return value.
    if (!Create(HKEY_CURRENT_USER, path_ + L"\\HKLM", &machine) || !CopyCryptography(machine.get()))
        return *failed = "private machine tree", false;
    if (!Create(machine.get(), kInstallKeyPath, &installKey) || !SetText(installKey.get(), L"Install", installFolder))
        return *failed = "Install value", false;
    if (!Create(machine.get(), L"Software\\VexoPlayer\\Option", &option) ||
        !SetText(option.get(), L"DefaultLan", L"2052"))
        return *failed = "DefaultLan value", false;
    return true;
}

PrivateRegistry::PrivateRegistry() {
    static LONG counter = 0;
    path_ = L"Software\\VexoTests\\pagehost-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(::InterlockedIncrement(&counter));
    // A tree a dead process of the same id left behind is emptied first.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

PrivateRegistry::~PrivateRegistry() {
    // Must come before the deletion: under redirection HKEY_CURRENT_USER is inside the tree, and
    // the path would not lead to it.
    redirect_.End();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

bool RegisterPlugin(HKEY root, const std::wstring& id, const std::wstring& path, const std::wstring& mimeType,
                    DWORD pathType) {
    UniqueRegKey plugin, mime;
    const std::wstring key = L"SOFTWARE\\MozillaPlugins\\" + id;
    return Create(root, key, &plugin) && SetText(plugin.get(), L"Description", L"VexoInsert 5.9 Plugin") &&
           SetText(plugin.get(), L"Path", path, pathType) &&
           SetText(plugin.get(), L"ProductName", L"VexoInsert 5.9 Plugin") &&
           SetText(plugin.get(), L"Vendor", L"Vexo, Inc.") && SetText(plugin.get(), L"Version", L"5.9.133") &&
           Create(plugin.get(), L"MimeTypes\\" + mimeType, &mime) &&
           SetText(mime.get(), L"Description", L"VexoInsert");
}

}  // namespace vexo::test
