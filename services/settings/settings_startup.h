// The once-per-process start-up of the settings: install and data folders,
// then the start-up load of the configuration file. Runs at the first
// player's initialisation, never while the library is being loaded.
#pragma once

#include "services/settings/player_settings.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace vexo {

struct StartupSource {
    HKEY root;            // where the installation key lives
    std::wstring keyPath;  // the installation key
    HMODULE module;       // its folder is the fallback install folder
    int osCode;           // the OS classification code (106: Vista)
};

class SettingsStartup {
public:
    // The first call does the work (concurrent callers wait for it); every
    // call returns the install folder found then, empty when there was none.
    std::wstring Run(const StartupSource& source, PlayerSettings& settings);

private:
    std::once_flag once_;
    std::wstring installFolder_;
};

// The process-wide start-up for ProcessSettings(), from HKEY_LOCAL_MACHINE.
// False when no install folder could be found.
bool InitProcessSettings(HMODULE module, int osCode);

}  // namespace vexo
