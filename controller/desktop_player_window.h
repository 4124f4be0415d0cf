// The desktop player's main window, as the player finds it to send notices.
#pragma once

#include <windows.h>

namespace vexo {

constexpr wchar_t kDesktopPlayerWindowClass[] = L"VEXOPLAYERWND";

// Notices posted to the desktop player (wParam; lParam is the host window).
constexpr UINT kMsgDesktopNotice = 0x85D;
constexpr WPARAM kNoticePlayStarted = 0;  // a picture plays
constexpr WPARAM kNoticePlayStopped = 1;  // it stopped
constexpr WPARAM kNoticeTaskOpened = 2;   // a network task was opened
constexpr WPARAM kNoticePlayerGone = 3;   // the player goes

// Posts a notice when the desktop player runs.
void PostDesktopNotice(WPARAM notice, HWND host);

// The top-most window of the desktop player's class in the parent chain of
// the first such window; null when the desktop player does not run.
HWND FindDesktopPlayerMainWindow();

}  // namespace vexo
