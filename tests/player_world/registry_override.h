// HKEY_LOCAL_MACHINE of this process redirected to a private key under
// HKEY_CURRENT_USER\Software\VexoTests\<pid>-<n>, so a test can say
// where the player is installed without touching the machine's keys, and
// parallel test processes never see each other's. Everything in the process
// that reads HKLM (the player, the engines, the system's own libraries) sees
// the private tree while the object lives; its destruction ends the
// redirection and deletes the tree.
#pragma once

#include "platform/handle.h"

#include <string>

namespace vexo::test {

// The desktop player's option key under HKLM ("DefaultLan" and the like).
extern const wchar_t kOptionKeyPath[];

class RegistryOverride {
public:
    RegistryOverride();
    RegistryOverride(const RegistryOverride&) = delete;
    RegistryOverride& operator=(const RegistryOverride&) = delete;
    ~RegistryOverride();

    // False when the private key could not be made or HKLM not redirected.
    bool active() const { return active_; }
    // The private key, relative to HKEY_CURRENT_USER.
    const std::wstring& path() const { return path_; }

    // SOFTWARE\VEXO\VexoPlayer "Install" (the folder without a trailing backslash).
    bool SetInstall(const std::wstring& folder);
    // SOFTWARE\VEXO\VexoPlayer "Insertpath", which wins over "Install".
    bool SetInsertPath(const std::wstring& folder);
    // Software\VexoPlayer\Option "DefaultLan", a language id as text ("2052").
    bool SetDefaultLanguage(const std::wstring& id);

    // A REG_SZ value of HKLM\<keyPath> as the process sees it; the key is made when missing.
    bool SetString(const std::wstring& keyPath, const std::wstring& name, const std::wstring& text);
    bool DeleteValue(const std::wstring& keyPath, const std::wstring& name);
    // Reads a REG_SZ value back (what the code under test wrote); false when
    // the key or value is missing or not a string.
    bool ReadString(const std::wstring& keyPath, const std::wstring& name,
                    std::wstring* text) const;

    // Ends the redirection and deletes the private tree (also done on destruction).
    void Undo();

private:
    std::wstring path_;
    UniqueRegKey root_;
    bool active_ = false;
};

}  // namespace vexo::test
