/*
 * Paints the play area and places the video inside it. ResetPlayWindow prepares the child windows
 * and hands the engine to the video window, so SetEngine has to come first. ApplyAspect turns the
 * size from FitPicture into the video element's layout margins, and Render reads the resulting
 * rectangle to blacken only what lies around the picture. While the engine state is below 2, or
 * without an engine, the logo is drawn instead.
 */
#include "skin/windows/play_wnd.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text.h"
#include "skin/skin_image.h"
#include "skin/skin_loader.h"
#include "skin/skin_state.h"
#include "skin/windows/picture_fit.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/video_wnd.h"

#include <algorithm>

namespace vexo {

using Gdiplus::Ok;

CSkinWindow* CPlayWnd::Make() { return new CPlayWnd(); }

CPlayWnd::CPlayWnd() = default;

CPlayWnd::~CPlayWnd() {
    StopAnimation();
    // The cursor counter is the thread's: a window that goes must not leave
    // the pointer hidden for the page.
    ShowMouseCursor(true);
}

int CPlayWnd::OnEngineEvent(int code, int wParam, int lParam) {
    if (code == kSkinMsgGetWindow) return static_cast<int>(reinterpret_cast<intptr_t>(hwnd()));
    if (code == kCmdSpeedOpen) return SendToOwner(code, 1, lParam);
    return SendToOwner(code, wParam, lParam);
}

// Looked up once and kept in video_; a failed lookup is tried again at the next call.
CVideoWnd* CPlayWnd::VideoWindow() {
    if (!video_) {
        // Parsing makes every subview kind 21, so the class tells, not the kind.
        if (ISkin* child = FindChild(kVideoWindowId)) video_ = dynamic_cast<CVideoWnd*>(AsSkinCtrl(child));
    }
    return video_;
}

void CPlayWnd::ShowChild(const wchar_t* id, bool show) {
    if (ISkin* child = FindChild(id)) child->SetState(show ? kSkinStateShow : kSkinStateHide);
}

void CPlayWnd::ResetPlayWindow() {
    // This setup runs only while video_ is unset, and VideoWindow() sets it. ResetPlayWindow
    // therefore has to come before ShowVideo or any other call that looks the video window up, or
    // the setup is skipped.
    if (!video_) {
        if (CVideoWnd* video = VideoWindow()) {
            ::SetWindowPos(video->hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
            video->SetState(kSkinStateHide);
            video->SetPlayWindow(hwnd(), engine_);
        }
    }
    if (ISkin* note = FindChild(kNoteBarId)) {
        // Only a child with a window of its own has a place in the z-order; a note bar that is a
        // plain control is just hidden.
        if (auto* window = dynamic_cast<CSkinWindow*>(AsSkinCtrl(note)))
            ::SetWindowPos(window->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        note->SetState(kSkinStateHide);
    }
    ShowChild(kFullBarId, false);
    if (hwnd()) ::SetTimer(hwnd(), kTimerIdle, 1000, nullptr);
}

void CPlayWnd::ShowVideo(bool show) {
    if (!hwnd() || !::IsWindow(hwnd())) return;
    if (CVideoWnd* video = VideoWindow()) video->SetState(show ? kSkinStateShow : kSkinStateHide);
}

int CPlayWnd::EngineState() {
    int state = 0;
    if (!engine_ || engine_->GetState(&state) != 0) return -1;
    return state;
}

void CPlayWnd::GetVideoArea(int& width, int& height) {
    width = height = 0;
    if (engine_ && EngineState() > 1 && VideoWindow()) {
        SkinRect r = video_->Rect();
        width = r.width;
        height = r.height;
    }
}

int CPlayWnd::ApplyAspect(int mode, int cinema) {
    // The cinema variant is accepted in full screen only. The mode is stored once both picture and
    // area have a size; a call that stops earlier leaves the previous mode and margins in place.
    // The result is 1 either way.
    if ((!fullScreen_ && cinema) || !engine_ || !VideoWindow()) return 1;
    int vw = 0, vh = 0;
    engine_->GetVideoSize(&vw, &vh);
    const int W = cx_, H = cy_;
    if (vw <= 0 || vh <= 0 || W <= 0 || H <= 0) return 1;
    frameMode_ = mode;
    cinema_ = cinema;
    PictureSize fit = FitPicture(mode, cinema != 0, W, H, vw, vh);
    // A 640 x 480 picture in 1920 x 1080 with its ratio kept is drawn at 1440 x 1080, so mx is 240
    // and my is 0.
    const int mx = (W - fit.width) / 2, my = (H - fit.height) / 2;
    // The video element is stretched both ways, so x and width (y and
    // height) are its margins; a margin of 0 is written as the fraction 1.0.
    SkinLayoutSpec layoutRule = video_->GetLayoutSpec();
    layoutRule.x = static_cast<float>(mx);
    layoutRule.width = std::max(static_cast<float>(mx), 1.0f);
    layoutRule.y = static_cast<float>(my);
    layoutRule.height = std::max(static_cast<float>(my), 1.0f);
    video_->SetLayoutSpec(layoutRule);
    video_->ClearLayoutCache();
    video_->Layout(W, H);
    return 1;
}

// Makes the bar end at the right edge of whichever speed button is shown. With "speed_open" at x
// 300 and 60 wide the width is 360; with the speed-up on, "speed_shut" at x 300 and 40 wide makes
// it 340. If there is no "speed_shut" then, the bar ends one pixel past the start of the hidden
// button.
void CPlayWnd::FitSpeedBar() {
    CSkinCtrl* bar = AsSkinCtrl(FindChild(kFullBarId));
    if (!bar) return;
    SkinLayoutSpec layoutRule = bar->GetLayoutSpec();
    int w = static_cast<int>(layoutRule.width);
    const bool speedUp = settings_ && settings_->speedUp;
    if (CSkinCtrl* open = AsSkinCtrl(bar->FindChild(kSpeedOpenId))) {
        SkinLayoutSpec s = open->GetLayoutSpec();
        open->SetState(speedUp ? kSkinStateHide : kSkinStateShow);
        w = static_cast<int>(speedUp ? s.x + 1.0f : s.x + s.width);
    }
    if (CSkinCtrl* shut = AsSkinCtrl(bar->FindChild(kSpeedShutId))) {
        SkinLayoutSpec s = shut->GetLayoutSpec();
        shut->SetState(speedUp ? kSkinStateShow : kSkinStateHide);
        if (speedUp) w = static_cast<int>(s.x + s.width);
    }
    // This method runs on mouse moves, so the layout is redone only when the width really changes.
    if (static_cast<float>(w) != layoutRule.width) {
        layoutRule.width = static_cast<float>(w);
        bar->SetLayoutSpec(layoutRule);
        bar->ClearLayoutCache();
        bar->Relayout();
    }
}

void CPlayWnd::ShowMouseCursor(bool show) {
    const int wanted = show ? 1 : 0;
    // ShowCursor counts its calls, so each change must be made exactly once. This check lets the
    // destroy handler and the destructor both ask for the cursor without raising the counter
    // twice.
    if (cursorShown_ == wanted) return;
    cursorShown_ = wanted;
    ::ShowCursor(show ? TRUE : FALSE);
}

void CPlayWnd::SetFullScreen(bool on) {
    fullScreen_ = on ? 1 : 0;
    if (!on) ShowMouseCursor(true);
}

// ---------------------------------------------------------------------------
// Painting

void CPlayWnd::Render() {
    if (animation_.StopRequested() || !hwnd()) return;
    SIZE client = ClientSize();
    if (client.cx <= 0) return;
    // Held for the whole paint. CVideoWnd::Render locks its own lock_ inside this one, so code
    // that needs both has to take them in the same order.
    CriticalSectionLock lock(lock_);
    int vw = 0, vh = 0, state = 0;
    if (engine_) {
        engine_->GetVideoSize(&vw, &vh);
        engine_->GetState(&state);
    }
    if (engine_ && state >= 2) {
        if (VideoWindow()) video_->Render();
        FillBorders(client.cx, client.cy, vw, vh);
        return;
    }
    RenderLogo(client.cx, client.cy);
}

// Fills up to four strips and leaves the picture's pixels alone. A picture at left 240, 1440 wide
// and as high as the 1920 x 1080 area, needs two: x 0 to 240 and x 1680 to 1920.
void CPlayWnd::FillBorders(int W, int H, int vw, int vh) {
    UniqueBrush black(::CreateSolidBrush(RGB(0, 0, 0)));
    WindowDC dc(hwnd());
    if (!dc || !black) return;
    auto fill = [&](int l, int t, int r, int b) {
        RECT rc = {l, t, r, b};
        ::FillRect(dc.get(), &rc, black.get());
    };
    // Without a known picture size there is nothing to spare, so the whole area turns black.
    if (!video_ || vw <= 0 || vh <= 0) {
        fill(0, 0, W, H);
        return;
    }
    const SkinRect v = video_->Rect();
    const int l = v.left, t = v.top, cx = v.width, cy = v.height;
    if (W > 0 && t > 0) fill(0, 0, W, t);
    if (l > 0 && t < H) fill(0, t, l, H);
    if (l + cx < W && t < H) fill(l + cx, t, W, H);
    if (cx > 0 && t + cy < H) fill(l, t + cy, l + cx, H);
}

void CPlayWnd::RenderLogo(int W, int H) {
    ImageSize size = GetImageSize(mainImage_.get());
    // The canvas is kept between paints and made anew only when the area's size changes; it is
    // refilled each time because the logo is drawn over it.
    if (mainImage_ && (static_cast<int>(size.width) != W || static_cast<int>(size.height) != H)) mainImage_.reset();
    if (!mainImage_) mainImage_ = NewArgbBitmap(W, H);
    if (!mainImage_ || !FillArgbBitmap(mainImage_.get(), 0xFF000000)) return;
    {
        // The inner block ends the graphics object before the canvas is converted to an HBITMAP
        // below.
        Gdiplus::GpGraphics* raw = nullptr;
        if (gp::GdipGetImageGraphicsContext(mainImage_.get(), &raw) != Ok) return;
        GdipGraphics graphics(raw);
        const std::wstring path = FormatW(L"%ls\\Skins\\logo.png", installDir_.c_str());
        GdipBitmap logo;
        // A missing or unreadable logo is no error: the area is then plain black.
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && LoadSkinImage(path, logo)) {
            ImageSize is = GetImageSize(logo.get());
            PictureSize d = FitLogo(static_cast<int>(is.width), static_cast<int>(is.height), W, H);
            gp::GdipDrawImageRectRectI(graphics.get(), logo.get(), (W - d.width) / 2, (H - d.height) / 2, d.width,
                                       d.height, 0, 0, static_cast<int>(is.width), static_cast<int>(is.height),
                                       Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
        }
    }
    HBITMAP raw = nullptr;
    if (gp::GdipCreateHBITMAPFromBitmap(mainImage_.get(), &raw, 0xFF000000) != Ok) return;
    UniqueBitmap bitmap(raw);
    WindowDC screen(hwnd());
    if (!screen) return;
    MemoryDC memory(screen.get());
    if (!memory) return;
    // Declared after the bitmap and the memory DC, so it is destroyed before them.
    SelectedObject selected(memory.get(), bitmap.get());
    ::BitBlt(screen.get(), 0, 0, W, H, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CPlayWnd::OnEraseBackground(WPARAM, LPARAM) {
    Render();
    return 0;
}

LRESULT CPlayWnd::OnSizeMessage(WPARAM, LPARAM lParam) {
    // Minimising sends a size of 0 x 0; the last real size is kept then.
    if (lParam > 0) {
        cx_ = LOWORD(lParam);
        cy_ = HIWORD(lParam);
    }
    // Has to precede Render, which takes the borders from the video rectangle that this updates.
    ApplyAspect(frameMode_, cinema_);
    if (CanBeSeen()) Render();
    return 0;
}

LRESULT CPlayWnd::OnDestroyMessage(WPARAM wParam, LPARAM lParam) {
    ShowMouseCursor(true);
    return CSkinWindow::OnDestroyMessage(wParam, lParam);
}

}  // namespace vexo
