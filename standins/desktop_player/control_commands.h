// The stand-in's own control channel (copy-data command kCopyControl): one
// text command that changes an answer or the state, or makes the desktop
// player speak to the plug-ins first. The commands are listed in README.md.
#pragma once

#include "standins/desktop_player/player_state.h"

#include <string>
#include <vector>

namespace vexo::desktop {

struct ControlResult {
    bool ok = false;
    std::string error;
    // Set by "notify": what was posted and to which hosts.
    bool posted = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::vector<HWND> hosts;
};

ControlResult ApplyControl(PlayerState& state, const std::string& text);

// "name=value" of the --reply switch; false when either part is wrong.
bool ApplyReplySetting(PlayerState& state, const std::string& setting);

}  // namespace vexo::desktop
