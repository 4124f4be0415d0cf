// The host window's side of the controller: the routing both hosts share,
// the timers, and the small helpers that drive skin elements by id.
#include "controller/host_messages.h"
#include "controller/vexo_ctrl_base.h"
#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/windows/play_wnd.h"

namespace vexo {

namespace {
// Hands the host window's messages and timer ticks to the controller's handlers, and drives skin
// elements by id. RouteHostMessage tells the host whether a message was taken, and sends WM_TIMER
// on to OnTimer, which polls buffering, waits for a stop to settle or refreshes state. The element
// helpers look an element up and hold a lock on its owner window during the call. Messages can
// still arrive once teardown has begun, hence the checks of closing_ and of the engine and window
// pointers.
constexpr UINT_PTR kTimerNoteShown = 6;
}  // namespace

bool CVexoCtrlBase::RouteHostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (!closing_) {
            ClearLayoutCache();
            Layout(LOWORD(lParam), HIWORD(lParam));
        }
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return true;
    case WM_COMMAND:
        // The high word is 1 for an accelerator and a notification code for a control, so a
        // non-zero one is left to the host. For the rest, the menu handler decides whether the
        // command counts as handled.
        return HIWORD(wParam) == 0 && OnMenuCommand(LOWORD(wParam));
    case kMsgPlayStateChanged:
        OnPlayStateChange(static_cast<int>(lParam));
        return true;
    case kMsgStatusNote:
        OnStatusNote(static_cast<int>(wParam), static_cast<int>(lParam));
        return true;
    case kMsgMediaEngine:
        if (!closing_ && media_) media_->HandleMessage(static_cast<int>(message), static_cast<int>(wParam),
                                                        static_cast<int>(lParam));
        return true;
    case kMsgEnginesReady:
        if (!closing_ && play_) {
            // The engine is attached before the play window is reset and repainted, so both steps
            // already find it there.
            play_->SetEngine(media_);
            play_->ResetPlayWindow();
            RefreshPlayWindow();
        }
        return true;
    case kMsgOpenMedia:
        OpenMediaUrl();
        return true;
    case kMsgBootstrapFinished:
        OnBootstrapFinished(wParam != 0);
        return true;
    case kMsgEngineEvent:
        OnPostedEngineEvent(lParam);
        return true;
    case kMsgKeywordWarning:
        ShowKeywordWarning(static_cast<int>(wParam));
        return true;
    default:
        return false;
    }
}

void CVexoCtrlBase::OnTimer(UINT_PTR id) {
    if (closing_) return;
    switch (id) {
    case kTimerBufferNote: {
        int percent = 0;
        if (media_ && media_->GetBufferPercent(&percent) == kEngineOk) PostNote(3, percent);
        break;
    }
    case kTimerNoteShown:
        OnNoteShownTimer();
        break;
    case kTimerBufferEnded:
        // A window timer repeats until it is killed; this makes it fire once.
        KillTimer(kTimerBufferEnded);
        break;
    case kTimerStopSettle:
        // A pending link switch ends the wait early, without reapplying volume, aspect mode and
        // sound channel. Otherwise the tenth tick does that: 10 ticks of 100 ms, about one second
        // after the stop.
        if (linkSwitchPending_) {
            KillTimer(kTimerStopSettle);
            stopSettleTicks_ = 0;
        } else if (++stopSettleTicks_ >= 10) {
            KillTimer(kTimerStopSettle);
            // Reset on both ways out, so the next stop counts its ten ticks from zero.
            stopSettleTicks_ = 0;
            RefreshVolumeControls();
            ApplyAspectMode();
            if (media_) media_->SetSoundChannel(soundChannel_);
        }
        break;
    case kTimerKeepAwake:
        RefreshKeepAwake();
        break;
    case kTimerStatus:
        OnStatusTimer();
        break;
    default:
        break;
    }
}

void CVexoCtrlBase::StartTimer(UINT_PTR id, UINT periodMs) {
    // Starting an id that is already running on this window replaces that timer and begins its
    // period anew.
    if (host_) ::SetTimer(host_, id, periodMs, nullptr);
}

void CVexoCtrlBase::KillTimer(UINT_PTR id) {
    if (host_) ::KillTimer(host_, id);
}

ISkin* CVexoCtrlBase::Element(const wchar_t* id) { return FindDescendant(id); }

void CVexoCtrlBase::ElementState(const wchar_t* id, int code) {
    ISkin* element = Element(id);
    if (!element) return;
    // The lock lives to the end of the function and so covers the state change.
    OwnerWindowLock hold(AsSkinCtrl(element)->GetOwner());
    element->SetState(code);
}

int CVexoCtrlBase::ElementCommand(const wchar_t* id, const wchar_t* command, int wParam, int lParam) {
    ISkin* element = Element(id);
    // A missing element also gives 0, so the caller cannot tell it from a command that answers 0.
    if (!element) return 0;
    OwnerWindowLock hold(AsSkinCtrl(element)->GetOwner());
    return element->DoCommand(command, wParam, lParam);
}

void CVexoCtrlBase::SetSeekPosition(float fraction) {
    // The pointer refers to this function's own parameter and is valid only during the call; the
    // command must read the value before it returns and must not keep the address.
    ElementCommand(L"mediaPos", kCmdSetPos, 0, ArgFromPointer(&fraction));
}

void CVexoCtrlBase::RefreshPlayWindow() {
    // FALSE leaves the background unerased before the repaint.
    if (play_ && play_->hwnd()) ::InvalidateRect(play_->hwnd(), nullptr, FALSE);
}

}  // namespace vexo
