// The play window's mouse, timers and system commands: bars, cursor, click
// pause and full screen requests to the owner.
#include "skin/windows/monitor_rect.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/play_wnd.h"

#include "skin/skin_state.h"

namespace vexo {

namespace {

// The control a notification came from, for the messages that are reflected;
// null for the others.
HWND NotifyingControl(UINT message, LPARAM lParam) {
    switch (message) {
    // A command from a menu or an accelerator has an lParam of 0, so it is not reflected but
    // handled like any other message.
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: return lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<HWND>(lParam);
    default: return nullptr;
    }
}

}  // namespace

bool CPlayWnd::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Child controls (an ad page's hosting window among them) handle their
    // own notifications.
    if (HWND control = NotifyingControl(message, lParam)) {
        if (::IsWindow(control)) {
            result = ::SendMessageW(control, kReflectBase + message, wParam, lParam);
            return true;
        }
    }
    switch (message) {
    case WM_SYSCOMMAND: return SystemCommand(wParam, result);
    // Every timer message ends here, with unknown ids ignored, so a timer the base class set on
    // this window would not reach it.
    case WM_TIMER:
        OnTimer(static_cast<unsigned>(wParam));
        result = 0;
        return true;
    case kMsgSavedProcedure: result = savedProcedure_; return true;
    default: return CSkinWindow::ProcessWindowMessage(hwnd, message, wParam, lParam, result);
    }
}

// Returning false reports the command as unhandled; returning true ends it with the given result.
bool CPlayWnd::SystemCommand(WPARAM wParam, LRESULT& result) {
    switch (wParam) {
    case SC_MONITORPOWER:
        if (!engine_) return false;
        // ES_CONTINUOUS keeps the flags in force until the next call that carries it, which is why
        // the path below passes it alone to withdraw them.
        if (EngineState() == 3) {
            // A playing video keeps the monitor on.
            ::SetThreadExecutionState(ES_CONTINUOUS | ES_AWAYMODE_REQUIRED | ES_SYSTEM_REQUIRED);
            result = 1;
            return true;
        }
        ::SetThreadExecutionState(ES_CONTINUOUS);
        return false;
    case SC_SCREENSAVE: return false;
    default: result = 0; return true;  // no other system command reaches the browser through the picture
    }
}

// Without a bar or its rectangle the answer is false, so the callers neither start the hide timer
// nor hide anything. The bar's rectangle includes this window's own offset, which is taken off to
// match the client coordinates of the pointer.
bool CPlayWnd::CursorOutsideFullBar() {
    SkinRect bar;
    if (!FindChild(kFullBarId) || !GetChildRect(kFullBarId, bar)) return false;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hwnd(), &pt);
    bar.left -= left_;
    bar.top -= top_;
    return !bar.Contains(pt.x, pt.y);
}

LRESULT CPlayWnd::OnMouseMoveMessage(WPARAM wParam, LPARAM) {
    if (!tracking_) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd(), 0};
        ::TrackMouseEvent(&tme);
        tracking_ = 1;
    }
    ShowMouseCursor(true);
    // A button released outside the window may send no release here. Clearing the flag on a move
    // without the button keeps a later release from counting as a click.
    if (!(wParam & MK_LBUTTON)) leftButtonDown_ = 0;
    if (Playing()) {
        if (fullScreen_) {
            POINT pt;
            ::GetCursorPos(&pt);
            RECT monitor = GetMonitorRect(hwnd());
            // Both values are screen coordinates: with a monitor bottom of 1080, y 1031 is in the
            // zone (49) and y 1030 is not (50). The cursor timer is then restarted, so it runs out
            // only after three seconds without a move.
            NotifyOwner(kPlayReqFullScreenMove, monitor.bottom - pt.y <= kBottomZone ? 1 : 0);
            ::KillTimer(hwnd(), kTimerCursor);
            ::SetTimer(hwnd(), kTimerCursor, 3000, nullptr);
        } else if (idleCountdown_ < 0) {
            // A countdown still running is not restarted by further moves.
            idleCountdown_ = kIdleSeconds;
            NotifyOwner(kPlayReqBars, 1);
        }
    }
    const int state = SendToOwner(kPlayAskState, 0, 0);
    if (state == 2 || state == 3) {
        FitSpeedBar();
        ShowChild(kFullBarId, true);
        // Setting a running timer again restarts it, so the bar goes about a second after the last
        // move outside it.
        if (barAutoHide_ && CursorOutsideFullBar()) ::SetTimer(hwnd(), kTimerFullBar, 1000, nullptr);
    }
    return 0;
}

LRESULT CPlayWnd::OnMouseLeaveMessage(WPARAM, LPARAM) {
    // Every leave re-arms tracking at the next move, so that each time the
    // pointer goes the bars can go with it.
    tracking_ = 0;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hwnd(), &pt);
    if (pt.y > kLeaveTopBand) {
        // During a hold the request is put off: the timer repeats until it finds the hold over.
        if (barsHeld_)
            ::SetTimer(hwnd(), kTimerHeldLeave, 500, nullptr);
        else
            NotifyOwner(kPlayReqBars, 0);
    }
    return 0;
}

LRESULT CPlayWnd::OnLButtonDownMessage(WPARAM, LPARAM) {
    // The second press of a double click arrives as a double-click message, not here, so the flag
    // set there survives until the delayed pause checks it.
    doubleClicked_ = 0;
    if (GetOwner()) {
        HWND focus = reinterpret_cast<HWND>(static_cast<intptr_t>(SendToOwner(kPlayAskFocusWindow, 0, 0)));
        ::SetFocus(focus);
    }
    leftButtonDown_ = 1;
    return 0;
}

LRESULT CPlayWnd::OnLButtonUpMessage(WPARAM, LPARAM) {
    const bool clickPause = settings_ && settings_->clickPause;
    // The first left release after a right click does not pause; it only clears rightClicked_
    // below. In a double click both releases pass here: without pauseAd they toggle twice, with it
    // the second restarts the timer, which then finds doubleClicked_ set.
    if (clickPause && engine_ && !live_ && !rightClicked_) {
        if (!settings_->pauseAd)
            TogglePause();
        else  // wait: a double click means full screen, not pause
            ::SetTimer(hwnd(), kTimerClickPause, ::GetDoubleClickTime(), nullptr);
    }
    // Only a release that follows a press here counts. The second release of a double click sends
    // nothing, as the first cleared the flag and the double-click message does not set it.
    if (leftButtonDown_ && engine_ && GetOwner()) NotifyOwner(kPlayReqClicked, 0);
    leftButtonDown_ = 0;
    rightClicked_ = 0;
    return 0;
}

LRESULT CPlayWnd::OnLButtonDblClkMessage(WPARAM, LPARAM) {
    doubleClicked_ = 1;
    NotifyOwner(kPlayReqDoubleClick, 0);
    return 0;
}

LRESULT CPlayWnd::OnRButtonUpMessage(WPARAM, LPARAM) {
    ShowMouseCursor(true);
    ::KillTimer(hwnd(), kTimerCursor);
    if (GetOwner()) NotifyOwner(kPlayReqRightUp, 0);
    rightClicked_ = 1;
    return 0;
}

void CPlayWnd::TogglePause() {
    int state = 0;
    if (!engine_ || engine_->GetState(&state) != 0) return;
    // State 2 is resumed and state 3 paused; any other state is left alone.
    if (state == 2)
        engine_->Play();
    else if (state == 3)
        engine_->Pause();
}

void CPlayWnd::OnTimer(unsigned id) {
    switch (id) {
    case kTimerIdle: IdleTick(); break;
    case kTimerFullBar:
        if (barAutoHide_ && CursorOutsideFullBar()) ShowChild(kFullBarId, false);
        break;
    case kTimerHeldLeave:
        if (GetOwner() && !barsHeld_) {
            ::KillTimer(hwnd(), kTimerHeldLeave);
            NotifyOwner(kPlayReqBars, 0);
        }
        break;
    case kTimerCursor: HideCursorIfIdle(); break;
    case kTimerClickPause:
        ::KillTimer(hwnd(), kTimerClickPause);
        // The conditions are checked again because settings, engine or live state may have changed
        // during the wait.
        if (!doubleClicked_ && settings_ && settings_->clickPause && engine_ && !live_) TogglePause();
        break;
    default: break;
    }
}

// A move sets the countdown to 5; the fifth tick brings it to 0 and hides the bars unless they are
// held. The sixth makes it -1, and only from then on can a move start a new count. Below zero, a
// tick just watches for the end of a hold.
void CPlayWnd::IdleTick() {
    if (idleCountdown_ < 0) {
        if (!barsHeld_ && barsWereHeld_) NotifyOwner(kPlayReqBars, 0);
        barsWereHeld_ = barsHeld_;
        return;
    }
    barsWereHeld_ = barsHeld_;
    --idleCountdown_;
    if (idleCountdown_ == 0 && !barsHeld_) NotifyOwner(kPlayReqBars, 0);
}

void CPlayWnd::HideCursorIfIdle() {
    if (!fullScreen_) return;
    const bool keep = NotifyOwner(kPlayReqKeepCursor, 0) > 0;
    POINT pt;
    ::GetCursorPos(&pt);
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(hwnd(), &client);
    RECT monitor = GetMonitorRect(hwnd());
    bool hide = false;
    // Client and screen heights are compared directly, which fits a full-screen window whose top
    // is at screen y 0. With a client height of 1040 on a 1080 monitor, a pointer at y 1000 is
    // hidden and one at 1050 stays. Without a bar below, a positive mode spares the bottom 49
    // pixels and a negative one never hides.
    if (client.bottom < monitor.bottom)  // a bar lies below the play window
        hide = pt.y < client.bottom;
    else if (controlBarMode_ == 0)
        hide = true;
    else if (controlBarMode_ > 0)
        hide = client.bottom - pt.y > kBottomZone;
    if (hide && !keep) ShowMouseCursor(false);
}

}  // namespace vexo
