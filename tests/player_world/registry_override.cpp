/*
 * Points HKEY_LOCAL_MACHINE of this process at a private key and takes the redirection away again.
 * The constructor makes the key, empties it if it existed, copies in what the system libraries
 * need and redirects last, so an early return leaves active_ false and HKLM as it was. Values are
 * set and read through root_, not through HKLM, and these calls return false once Undo has closed
 * it.
 */
#include "tests/player_world/registry_override.h"

#include "services/settings/install_folders.h"

#include <vector>

namespace vexo::test {

const wchar_t kOptionKeyPath[] = L"Software\\VexoPlayer\\Option";

namespace {

LONG Create(HKEY parent, const std::wstring& path, UniqueRegKey* key,
            DWORD* disposition = nullptr) {
    return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, key->put(), disposition);
}

// What the system's own libraries read from HKLM while the player runs:
// the cryptographic providers (hashes, signature checks) are looked up
// there, so the private tree carries a copy of them.
constexpr const wchar_t* kSystemKeysCopied[] = {L"Software\\Microsoft\\Cryptography"};

// Must run before the redirection: afterwards HKEY_LOCAL_MACHINE would name the private tree
// itself. A key that cannot be opened on the machine is skipped, while a failed copy is an error.
bool CopySystemKeys(HKEY root) {
    for (const wchar_t* path : kSystemKeysCopied) {
        UniqueRegKey from, to;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, from.put()) != ERROR_SUCCESS) continue;
        if (Create(root, path, &to) != ERROR_SUCCESS) return false;
        if (::RegCopyTreeW(from.get(), nullptr, to.get()) != ERROR_SUCCESS) return false;
    }
    return true;
}

}  // namespace

// The tree is an ordinary key, not a volatile one: under a volatile key only
// volatile keys may be made, and the code under test creates its keys the
// ordinary way. A tree a dead process of the same id left is emptied first.
RegistryOverride::RegistryOverride() {
    static LONG counter = 0;
    // The process id separates test processes and the counter separates overrides within one: the
    // second override of process 4120 gets Software\VexoTests\4120-2.
    path_ = L"Software\\VexoTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(::InterlockedIncrement(&counter));
    DWORD disposition = 0;
    if (Create(HKEY_CURRENT_USER, path_, &root_, &disposition) != ERROR_SUCCESS) return;
    // With a null subkey only the contents are deleted, so root_ stays a valid handle to the
    // emptied key.
    if (disposition == REG_OPENED_EXISTING_KEY &&
        ::RegDeleteTreeW(root_.get(), nullptr) != ERROR_SUCCESS)
        return;
    if (!CopySystemKeys(root_.get())) return;
    active_ = ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_.get()) == ERROR_SUCCESS;
}

RegistryOverride::~RegistryOverride() { Undo(); }

void RegistryOverride::Undo() {
    if (active_) ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    active_ = false;
    if (root_) {
        // Closed before the deletion, because a key with open handles is only marked for deletion
        // until the last one closes. Deleting by path then removes the key itself and not just its
        // contents.
        root_.reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
}

bool RegistryOverride::SetInstall(const std::wstring& folder) {
    return SetString(kInstallKeyPath, L"Install", folder);
}

bool RegistryOverride::SetInsertPath(const std::wstring& folder) {
    return SetString(kInstallKeyPath, L"Insertpath", folder);
}

bool RegistryOverride::SetDefaultLanguage(const std::wstring& id) {
    return SetString(kOptionKeyPath, L"DefaultLan", id);
}

// Needs only an open root_, not an active redirection, so success does not prove that the process
// sees the value through HKLM; active() tells that.
bool RegistryOverride::SetString(const std::wstring& keyPath, const std::wstring& name,
                                 const std::wstring& text) {
    UniqueRegKey key;
    if (!root_ || Create(root_.get(), keyPath, &key) != ERROR_SUCCESS) return false;
    // The size is in bytes and includes the terminator: "2052" is stored as (4 + 1) * 2 = 10
    // bytes.
    return ::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool RegistryOverride::DeleteValue(const std::wstring& keyPath, const std::wstring& name) {
    UniqueRegKey key;
    if (!root_ || ::RegOpenKeyExW(root_.get(), keyPath.c_str(), 0, KEY_SET_VALUE, key.put()) !=
                      ERROR_SUCCESS)
        return false;
    return ::RegDeleteValueW(key.get(), name.c_str()) == ERROR_SUCCESS;
}

bool RegistryOverride::ReadString(const std::wstring& keyPath, const std::wstring& name,
                                  std::wstring* text) const {
    UniqueRegKey key;
    if (!root_ || ::RegOpenKeyExW(root_.get(), keyPath.c_str(), 0, KEY_QUERY_VALUE, key.put()) !=
                      ERROR_SUCCESS)
        return false;
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // Registry strings may be stored without a terminator, so one zeroed element is added: 10
    // bytes give 6 elements. An empty value still gives one, which reads as an empty string.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS)
        return false;
    *text = value.data();
    return true;
}

}  // namespace vexo::test
