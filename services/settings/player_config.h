// The desktop player's configuration file "VexoPlayer.xml" in the data
// folder: the few settings the plug-in follows, and the skip answers it writes.
#pragma once

#include "services/settings/player_settings.h"

#include <string>

namespace vexo {

// dataFolder (ending with a backslash) + "VexoPlayer.xml".
std::wstring PlayerConfigPath(const std::wstring& dataFolder);
// The text of a new file: declaration and an empty root with its version.
std::wstring NewPlayerConfigText();

// Each returns true when the file was read (or written); a missing or
// unreadable file leaves the record as it was and the file untouched,
// except that the insert load and save create a missing file.

// Defaults, the data folder, then "PlaySate" (added when missing), "Player"
// and "Other" (click pauses, statistics user).
bool LoadStartupSettings(const std::wstring& dataFolder, PlayerSettings& settings);
// "Insert": same-for-later and skip credits.
bool LoadInsertSettings(const std::wstring& dataFolder, PlayerSettings& settings);
// "Other": snapshot extension and tag display; sets the snapshot folder.
bool LoadFullSettings(const std::wstring& dataFolder, PlayerSettings& settings);
// Writes same-for-later and skip credits to "Insert".
bool SaveInsertSettings(const std::wstring& dataFolder, const PlayerSettings& settings);

}  // namespace vexo
