/*
 * Runs the settings start-up once: install folder, then the data folder derived from it, then the
 * configuration load.
 */
#include "services/settings/settings_startup.h"

#include "services/settings/install_folders.h"
#include "services/settings/player_config.h"

namespace vexo {

std::wstring SettingsStartup::Run(const StartupSource& source, PlayerSettings& settings) {
    // An early return also counts as done, so a failed search is not repeated, and later callers'
    // arguments are ignored.
    std::call_once(once_, [&] {
        installFolder_ = FindInstallFolder(source.root, source.keyPath, source.module);
        if (installFolder_.empty()) return;
        settings.SetInstallFolder(installFolder_);
        const std::wstring dataFolder = DataFolderFor(installFolder_, source.osCode);
        // The result is not needed: without a file the defaults stand.
        LoadStartupSettings(dataFolder, settings);
    });
    return installFolder_;
}

bool InitProcessSettings(HMODULE module, int osCode) {
    static SettingsStartup startup;
    return !startup.Run({HKEY_LOCAL_MACHINE, kInstallKeyPath, module, osCode}, ProcessSettings())
                .empty();
}

}  // namespace vexo
