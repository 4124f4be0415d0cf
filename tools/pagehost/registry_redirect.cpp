/*
 * Points two predefined registry keys of this process at private subkeys, and back. Begin calls
 * End first, so that a repeated Begin resolves root against the real HKEY_CURRENT_USER, and again
 * to roll back a failure.
 */
#include "tools/pagehost/registry_redirect.h"

#include <windows.h>

namespace vexo::pagehost {

namespace {
bool Open(const std::wstring& path, UniqueRegKey* key) {
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, key->put(), nullptr) == ERROR_SUCCESS;
}
}  // namespace

bool RegistryRedirect::Begin(const std::wstring& root) {
    End();
    // Both keys are opened before HKEY_CURRENT_USER itself is redirected.
    if (root.empty() || !Open(root + L"\\HKLM", &machine_) || !Open(root + L"\\HKCU", &user_)) {
        End();
        return false;
    }
    machineRedirected_ = ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_.get()) == ERROR_SUCCESS;
    // Tried only once the machine key is redirected, so userRedirected_ alone tells that both are.
    userRedirected_ = machineRedirected_ && ::RegOverridePredefKey(HKEY_CURRENT_USER, user_.get()) == ERROR_SUCCESS;
    if (!userRedirected_) {
        End();
        return false;
    }
    return true;
}

void RegistryRedirect::End() {
    // A null key restores the predefined one; the private handles are closed only afterwards.
    if (userRedirected_) ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (machineRedirected_) ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    userRedirected_ = machineRedirected_ = false;
    user_.reset();
    machine_.reset();
}

}  // namespace vexo::pagehost
