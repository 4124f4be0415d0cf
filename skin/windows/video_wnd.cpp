/*
 * Has the engine repaint the picture and leaves input to the play window. Mouse, key, drop and
 * system-command messages are sent on with unchanged parameters and end here with result 0; the
 * rest goes to the base class. Render does nothing until SetPlayWindow has supplied an engine and
 * that reports a picture size and a state of at least 2.
 */
#include "skin/windows/video_wnd.h"

#include "skin/skin_kind.h"

namespace vexo {

CSkinWindow* CVideoWnd::Make() { return new CVideoWnd(); }

CVideoWnd::CVideoWnd() { kind_ = kSkinKindVideoWindow; }

CVideoWnd::~CVideoWnd() { StopAnimation(); }

void CVideoWnd::Render() {
    if (!engine_) return;
    int vw = 0, vh = 0, state = 0;
    engine_->GetVideoSize(&vw, &vh);
    engine_->GetState(&state);
    CriticalSectionLock lock(lock_);
    if (vw <= 0 || vh <= 0 || state < 2 || ClientSize().cx <= 0) return;
    // The engine owns the picture: the buffer is only its to fill.
    RECT area = {0, 0, 0, 0};
    engine_->RefreshAfterSeek(&area);
}

void CVideoWnd::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    if (playWindow_) ::SendMessageW(playWindow_, message, wParam, lParam);
}

bool CVideoWnd::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_ERASEBKGND:
        Render();
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        // Windows also sends moves when the pointer has not moved; dropping repeats keeps them
        // from bringing back the cursor or the bars.
        if (lParam != lastMouse_) {
            lastMouse_ = lParam;
            Forward(message, wParam, lParam);
        }
        result = 0;
        return true;
    case WM_MOUSELEAVE:
        // Forgotten so that a return to the same spot is forwarded again.
        lastMouse_ = 0;
        Forward(message, wParam, lParam);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_DROPFILES:
    case WM_SYSCOMMAND:
        Forward(message, wParam, lParam);
        result = 0;
        return true;
    default: return CSkinWindow::ProcessWindowMessage(hwnd, message, wParam, lParam, result);
    }
}

}  // namespace vexo
