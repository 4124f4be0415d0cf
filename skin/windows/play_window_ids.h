// Numbers the play window and its owner speak in: the request codes of
// message 4641, the owner questions, the timers and the message the ad code
// sends to the renderer window.
#pragma once

namespace vexo {

// Codes of kSkinMsgPlayWindow (4641) sent to the owner, as (code, value).
constexpr int kPlayReqDoubleClick = 1;    // (1, 0) left double click: full screen
constexpr int kPlayReqRightUp = 2;        // (2, 0) right button released: the menu
constexpr int kPlayReqBars = 4;           // (4, 1) show the bars, (4, 0) hide them
constexpr int kPlayReqFullScreenMove = 5; // (5, 1) pointer in the bottom zone of the monitor, else (5, 0)
constexpr int kPlayReqKeepCursor = 6;     // (6, 0) answer > 0 keeps the cursor shown
constexpr int kPlayReqClicked = 7;        // (7, 0) left click on the picture

// Questions to the owner.
constexpr int kPlayAskState = 0x4028;       // 16424: the play state; 2 or 3 shows the full-screen bar
constexpr int kPlayAskFocusWindow = 0x4029; // 16425: the window to give the keyboard focus
constexpr int kCmdSpeedOpen = 0x4023;       // 16419: command number of "speed_open"

// Sent by the ad code to the window titled "VideoRenderer".
constexpr unsigned kMsgSavedProcedure = 0x507;  // 1287: answered with the saved window procedure

// A notification from a child control comes back to the control as this
// base plus the message (WM_COMMAND -> 0x2111), as class libraries reflect them.
constexpr unsigned kReflectBase = 0x2000;

// Timers of the play window.
constexpr unsigned kTimerIdle = 1;         // 1000 ms, the windowed idle countdown
constexpr unsigned kTimerFullBar = 2;      // 1000 ms, hides the full-screen bar
constexpr unsigned kTimerHeldLeave = 3;    // 500 ms, hides the bars once a hold ends
constexpr unsigned kTimerCursor = 4;       // 3000 ms, hides the cursor in full screen
constexpr unsigned kTimerClickPause = 5;   // double-click time, the delayed click pause

constexpr int kIdleSeconds = 5;        // bars stay this long after the pointer stops
constexpr int kBottomZone = 49;        // pixels above the bottom edge that count as the bar zone
constexpr int kLeaveTopBand = 33;      // a leave through the top band does not hide the bars

// Child ids the play window looks after.
constexpr wchar_t kNoteBarId[] = L"noteBar";
constexpr wchar_t kFullBarId[] = L"fbar1";
constexpr wchar_t kSpeedOpenId[] = L"speed_open";
constexpr wchar_t kSpeedShutId[] = L"speed_shut";

}  // namespace vexo
