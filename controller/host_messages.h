// The controller's own messages and timers on the host window. Workers and
// engine threads post these; both browser hosts route them back to the
// controller (CVexoCtrlBase::RouteHostMessage) on the user-interface thread.
#pragma once

#include <windows.h>

namespace vexo {

constexpr UINT kMsgPlayStateChanged = 0x46D;  // (any, new play state); the host then fires the page event
constexpr UINT kMsgStatusNote = 0x46F;        // (note code, value)
constexpr UINT kMsgMediaEngine = 0x500;       // passed unchanged to the media engine's message slot
constexpr UINT kMsgRelease3DPanel = 0x501;    // (14, 0)
constexpr UINT kMsgAdShow = 0x505;            // (0 buffer ad | 2 text ad, show flag)
constexpr UINT kMsgEnginesReady = 0x508;      // (0, 0) the play window takes over the video area
constexpr UINT kMsgOpenMedia = 0x511;         // (0, 0) open the media URL
constexpr UINT kMsgAdPageReady = 0x516;       // (kind, 0)
constexpr UINT kMsgOpenPage = 0x534;          // (text, 0)
constexpr UINT kMsgPrivateList = 0x536;       // (0 | 1 | 2, 0)
constexpr UINT kMsgTagPanel = 0x861;          // (0 | 1 | 2 | 4, 0)
constexpr UINT kMsgOpenPendingPage = 0x863;   // (0, 0)
constexpr UINT kMsgVideoLayout = 0x901;       // (0, 0) the ActiveX host lays out again

// Private: the engine bootstrap thread has ended (wParam 1 on success). The
// user-interface half of the start-up runs on it.
constexpr UINT kMsgBootstrapFinished = WM_APP + 0x508;
// Private: an engine event that touches the interface, copied off an engine
// thread (lParam: an EngineEventCopy the handler deletes).
constexpr UINT kMsgEngineEvent = WM_APP + 0x509;
// Private: a link or the page is on the keyword block lists (wParam: the
// text string of the warning box).
constexpr UINT kMsgKeywordWarning = WM_APP + 0x50A;

// Timers of the host window.
constexpr UINT_PTR kTimerStatus = 1;        // 1000 ms while a link plays
constexpr UINT_PTR kTimerBufferNote = 7;    // 500 ms while buffering
constexpr UINT_PTR kTimerDesktopQuery = 8;  // 10000 ms
constexpr UINT_PTR kTimerStopSettle = 12;   // 100 ms after a stop
constexpr UINT_PTR kTimerBufferEnded = 13;  // 500 ms after buffering ends
constexpr UINT_PTR kTimerKeepAwake = 14;    // 55000 ms
constexpr UINT_PTR kFirstTimer = 1;         // the controller owns timers 1..18
constexpr UINT_PTR kLastTimer = 18;

constexpr UINT kTimerStatusMs = 1000;
constexpr UINT kTimerBufferNoteMs = 500;
constexpr UINT kTimerStopSettleMs = 100;
constexpr UINT kTimerBufferEndedMs = 500;
constexpr UINT kTimerKeepAwakeMs = 55000;

}  // namespace vexo
