// A page with the control under a laid-out installation, run through the
// control host: the data folder, a clip served by a seed server, the
// install folder naming that server, a private registry tree (HKLM and HKCU
// for --registry-root) naming the install, and the control registered for
// real with regsvr32 for as long as a ControlRegistration lives.
#pragma once

#include "tests/controlhost/controlhost_process.h"
#include "tests/pagehost/private_registry.h"
#include "tests/player_world/clip_file.h"
#include "tests/player_world/clip_seed.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/player_install.h"
#include "tests/support/temp_dir.h"

#include <string>
#include <utility>
#include <vector>

namespace vexo::test {

// The player's library copied next to the test program.
std::wstring ControlLibraryPath();

// The control registered in the prefix's real HKEY_CLASSES_ROOT (regsvr32
// /s) while the object lives, unregistered (regsvr32 /u /s) when it goes.
class ControlRegistration {
public:
    explicit ControlRegistration(const std::wstring& library);
    ControlRegistration(const ControlRegistration&) = delete;
    ControlRegistration& operator=(const ControlRegistration&) = delete;
    ~ControlRegistration() { Unregister(); }

    // regsvr32's exit code for the registration (0: registered).
    int registered() const { return registered_; }
    // Unregisters now; regsvr32's exit code (the first answer is kept).
    int Unregister();

private:
    std::wstring library_;
    TempDir dir_;
    int registered_ = -1;
    int unregistered_ = -1;
};

// The <object> for the control by its class id, with its <param>s.
std::string ObjectElement(const std::vector<std::pair<std::string, std::string>>& params, int width = 320,
                          int height = 240);

// Text as a control-host script string: backslashes and quotes escaped.
std::string ScriptString(const std::string& text);

class ControlWorld {
public:
    // Lays everything out; false with the failed step in *failed.
    bool Prepare(PlayerInstall& install, std::string* failed);
    // A page holding `element` and the control-host `script`, run with the
    // private registry.
    ControlHostRun RunPage(const std::string& element, const std::string& script,
                           std::vector<std::wstring> options = {});
    const ClipFile& clip() const { return clip_; }
    const DataFolderOverride& data() const { return data_; }
    const TempDir& dir() const { return dir_; }

private:
    DataFolderOverride data_;
    ClipFile clip_;
    ClipSeed seed_;
    PrivateRegistry registry_;
    TempDir dir_;
    int runs_ = 0;
};

}  // namespace vexo::test
