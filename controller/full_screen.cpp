// Full screen: the player's whole window ("insertwnd") leaves the page and
// covers the monitor that shows it, and comes back to its place in the page.
// And the keys the player answers on the host window.
#include "controller/vexo_ctrl_base.h"
#include "skin/skin_state.h"
#include "skin/skin_window.h"
#include "skin/windows/monitor_rect.h"
#include "skin/windows/play_wnd.h"

namespace vexo {

namespace {

// Moves the player's window between the page and a topmost popup that covers one monitor, and
// turns key presses into full-screen, pause and seek actions. The property setter and the key
// handler both change the mode through SetFullScreen, which reparents the window, records the mode
// in full_ and then lays out and repaints. Keyboard seeks are worked out in media time and handed
// on as a fraction of the duration.
constexpr int kKeySeekSeconds = 5;

}  // namespace

void CVexoCtrlBase::ShowFullScreenButtons(bool full) {
    for (const wchar_t* bar : {L"fbar1", L"controlbar"}) {
        ISkin* element = Element(bar);
        if (!element) continue;
        ISkin* enter = element->FindChild(L"fullscreen");
        ISkin* leave = element->FindChild(L"exitfullscreen");
        if (enter) enter->SetState(full ? kSkinStateHide : kSkinStateShow);
        if (leave) leave->SetState(full ? kSkinStateShow : kSkinStateHide);
    }
}

void CVexoCtrlBase::SetFullScreen(bool wanted) {
    if (closing_) return;
    const bool full = full_ != 0;
    // Entering needs media that is playing or paused. Leaving is accepted in any play state, so a
    // stopped player can still return to the page.
    if (wanted && !full && playState_ != kPlayStatePaused && playState_ != kPlayStatePlaying) return;
    ShowFullScreenButtons(wanted);
    // Already in the wanted mode: the buttons and the aspect mode are applied again, but the
    // window is not reparented a second time.
    if (wanted == full) {
        ApplyAspectMode();
        return;
    }
    CSkinWindow* insert = registry_.Find(L"insertwnd");
    if (!insert || !insert->hwnd()) return;
    const HWND window = insert->hwnd();
    if (wanted) {
        // The play window chooses the monitor while it exists, otherwise the whole window does. An
        // empty rectangle ends the attempt before the window is reparented.
        const RECT monitor = GetMonitorRect(play_ && play_->hwnd() ? play_->hwnd() : window);
        if (monitor.right <= monitor.left || monitor.bottom <= monitor.top) return;
        ::SetParent(window, nullptr);
        ::SetWindowLongW(window, GWL_STYLE, (::GetWindowLongW(window, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
        ::SetWindowLongW(window, GWL_EXSTYLE, ::GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
        // A monitor from left 1920 to right 3840 gives a width of 1920; its own left and top are
        // used for the position, so a second monitor is covered in place.
        const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
        insert->ClearLayoutCache();
        insert->Layout(width, height);
        ::SetWindowPos(window, HWND_TOPMOST, monitor.left, monitor.top, width, height,
                       SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
        ::SetWindowLongW(window, GWL_EXSTYLE,
                         ::GetWindowLongW(window, GWL_EXSTYLE) & ~(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
        ::SetWindowLongW(window, GWL_STYLE, (::GetWindowLongW(window, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
        ::SetParent(window, host_);
        ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
        cinema_ = 0;
    }
    full_ = wanted ? 1 : 0;
    if (play_) play_->SetFullScreen(wanted);
    // The SetWindowPos call on the way back keeps the size, which is still the monitor's, so this
    // layout has to fit the window to the host's client area again.
    if (!wanted) LayOutAtHostSize();
    ApplyAspectMode();
    RefreshPlayWindow();
}

int CVexoCtrlBase::get_Full(int* out) {
    if (!out) return 1;
    // While closing or before the engines are usable, *out keeps its old value although 0 is
    // returned, so the caller should set a default first.
    if (!closing_ && EnginesUsable()) *out = full_;
    return 0;
}

int CVexoCtrlBase::put_Full(int value) {
    // Any non-zero value means full screen: 2 while full_ is 1 is no change and leaves the focus
    // alone.
    if (closing_ || !EnginesUsable() || (value != 0) == (full_ != 0)) return 0;
    SetFullScreen(value != 0);
    ::SetFocus(host_);
    return 0;
}

void CVexoCtrlBase::OnKeyDown(UINT key) {
    if (closing_ || !EnginesUsable()) return;
    switch (key) {
    case VK_ESCAPE:
        cinema_ = 0;
        SetFullScreen(false);
        break;
    case VK_F8:
        cinema_ = 0;
        SetFullScreen(full_ == 0);
        break;
    case VK_SPACE:
        if (live_) break;
        if (playState_ == kPlayStatePlaying) media_->Pause();
        else if (playState_ == kPlayStatePaused) media_->Play();
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        MediaTime duration = 0, position = 0;
        // A positive duration is required because the target is divided by it below.
        if (media_->GetDuration(&duration) != kEngineOk || duration <= 0 ||
            media_->GetPosition(&position) != kEngineOk)
            break;
        const MediaTime step = static_cast<MediaTime>(kKeySeekSeconds) * 10000000;
        MediaTime target = key == VK_LEFT ? position - step : position + step;
        // Media time runs at 10000000 units a second, so a step is 50000000. At 30000000 (3 s),
        // the left key gives -20000000, which is raised to 0; past the end the target becomes the
        // duration, fraction 1.0.
        target = target < 0 ? 0 : target > duration ? duration : target;
        SeekToFraction(kKeyboardSeek, static_cast<double>(target) / static_cast<double>(duration));
        break;
    }
    default:
        break;
    }
}

}  // namespace vexo
