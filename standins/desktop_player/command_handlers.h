// The desktop player's side of the WM_COPYDATA channel: decodes what the
// plug-in sent, acts on it, logs it and returns the answer.
#pragma once

#include "standins/desktop_player/desktop_log.h"
#include "standins/desktop_player/player_state.h"

#include <windows.h>

namespace vexo::desktop {

LRESULT HandleCopyData(PlayerState& state, DesktopLog& log, WPARAM command,
                       const COPYDATASTRUCT& data);

}  // namespace vexo::desktop
