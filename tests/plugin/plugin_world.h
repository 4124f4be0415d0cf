// A page with the plug-in under a laid-out installation, run through the
// page host: the data folder, a clip, the install folder, and a private
// registry tree (HKLM and HKCU for --registry-root) naming the install.
#pragma once

#include "tests/pagehost/pagehost_process.h"
#include "tests/pagehost/private_registry.h"
#include "tests/player_world/clip_file.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/player_install.h"
#include "tests/support/temp_dir.h"

#include <string>
#include <vector>

namespace vexo::test {

// The plug-in library copied next to the test program.
std::wstring PluginLibraryPath();

// A path as a page-host script string (backslashes escaped).
std::string ScriptString(const std::wstring& text);

class PluginWorld {
public:
    // Lays everything out; false with the failed step in *failed.
    bool Prepare(PlayerInstall& install, std::string* failed);
    // A page holding `element` and the page-host `script`, run with the plug-in.
    PageHostRun RunPage(const std::string& element, const std::string& script, std::vector<std::wstring> options = {});
    const ClipFile& clip() const { return clip_; }
    const TempDir& dir() const { return dir_; }

private:
    DataFolderOverride data_;
    ClipFile clip_;
    PrivateRegistry registry_;
    TempDir dir_;
    int runs_ = 0;
};

}  // namespace vexo::test
