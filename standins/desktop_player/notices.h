// The plug-in's posted messages to the desktop player: its play notices
// (0x85D, which also tell the desktop player the plug-in windows to answer)
// and the wake-up message.
#pragma once

#include "standins/desktop_player/desktop_log.h"
#include "standins/desktop_player/player_state.h"

#include <windows.h>

namespace vexo::desktop {

// True for the two messages above.
bool IsNotice(UINT message);
// `posted` tells a posted message from a sent one.
void HandleNotice(PlayerState& state, DesktopLog& log, UINT message, WPARAM wParam,
                  LPARAM lParam, bool posted);

}  // namespace vexo::desktop
