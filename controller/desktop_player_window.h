// The desktop player's main window, as the player finds it to send notices.
#pragma once

#include <windows.h>

namespace vexo {

constexpr wchar_t kDesktopPlayerWindowClass[] = L"VEXOPLAYERWND";

// The top-most window of the desktop player's class in the parent chain of
// the first such window; null when the desktop player does not run.
HWND FindDesktopPlayerMainWindow();

}  // namespace vexo
