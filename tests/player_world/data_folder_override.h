// The player's data folder moved into a fresh temporary folder for one test:
// ALLUSERSPROFILE of this process (and of the programs it starts) names the
// temporary folder, whose "VexoPlayer\" is the data folder on Vista and
// later, with its "Playlist" folder made. The stand-ins' logs are sent to
// files in the data folder, and read back from there. The old environment
// comes back on destruction.
#pragma once

#include "tests/desktop_player/json_reader.h"
#include "tests/player_world/environment_value.h"
#include "tests/support/temp_dir.h"

#include <string>

namespace vexo::test {

class DataFolderOverride {
public:
    DataFolderOverride();
    DataFolderOverride(const DataFolderOverride&) = delete;
    DataFolderOverride& operator=(const DataFolderOverride&) = delete;

    // False when the folders could not be made.
    bool ready() const { return ready_; }
    // What ALLUSERSPROFILE names, without a trailing backslash.
    const std::wstring& profile() const { return profile_.path(); }
    // profile() + "\VexoPlayer\", as the player forms it.
    std::wstring DataFolder() const { return profile() + L"\\VexoPlayer\\"; }
    // DataFolder() + relative path.
    std::wstring File(const std::wstring& relative) const { return DataFolder() + relative; }

    // The logs of the statistics library, the network engine and the desktop
    // player stand-in (VEXO_STAT_LOG, VEXO_NET_LOG, VEXO_DESKTOP_LOG).
    std::wstring StatLogPath() const { return File(L"stat_log.jsonl"); }
    std::wstring NetLogPath() const { return File(L"net_log.jsonl"); }
    std::wstring DesktopLogPath() const { return File(L"desktop_log.jsonl"); }
    JsonLines StatLog() const { return ReadJsonLines(StatLogPath()); }
    JsonLines NetLog() const { return ReadJsonLines(NetLogPath()); }
    JsonLines DesktopLog() const { return ReadJsonLines(DesktopLogPath()); }

    // VexoPlayer.xml in the data folder (UTF-8 text), as the desktop player keeps it.
    bool WritePlayerConfig(const std::string& xml) const;

private:
    // Declared after the folder: the environment comes back before it goes.
    TempDir profile_;
    ScopedEnvironment allUsers_, statLog_, netLog_, desktopLog_;
    bool ready_ = false;
};

// The VexoPlayer.xml a fresh installation has, with `otherAttributes`
// (e.g. R"(beStatisticUser="2")") in place of the defaults of "Other".
std::string InstalledPlayerConfig(const std::string& otherAttributes = {});

}  // namespace vexo::test
