// "VexoPlayer.exe --control TEXT [--window HWND]": instead of running, hands
// one control command to a running desktop player stand-in, so scripts can
// steer it as the tests do.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::desktop {

// Exit codes of the control client.
constexpr int kControlAccepted = 0;
constexpr int kControlRefused = 1;
constexpr int kControlNoPlayer = 2;

// `window` null: the first window of the desktop player's class.
int SendControlCommand(const std::string& utf8Text, HWND window);

}  // namespace vexo::desktop
