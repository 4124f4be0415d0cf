#include "skin/skin_window.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "services/xml/xml_doc.h"
#include "skin/skin_arg.h"
#include "skin/skin_factory.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_loader.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"

namespace vexo {

namespace {

const WindowClassSpec& SkinWindowClassSpec() {
    static const WindowClassSpec layoutRule = {
        kSkinWindowClass,
        CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
        ::LoadCursorW(nullptr, IDC_ARROW),
        &WindowImpl::StaticProcedure,
    };
    return layoutRule;
}

struct ShapeWord {
    const wchar_t* word;
    int code;
};
constexpr ShapeWord kShapeWords[] = {
    {L"special", kShapeSpecial},     {L"triangle_all", kShapeTriangleAll}, {L"triangle_lb", kShapeTriangleLB},
    {L"round_l", kShapeRoundLeft},   {L"irregular", kShapeIrregular},
};

}  // namespace

int ShapeOf(const std::wstring& word, int current) {
    if (word.empty()) return kShapeRectangle;
    for (const ShapeWord& s : kShapeWords)
        if (word == s.word) return s.code;
    return current;
}

CSkinWindow::CSkinWindow() { kind_ = kSkinKindWindow; }

CSkinWindow::~CSkinWindow() {
    animation_.Stop();
    registry_.DestroyAll();
    // Destroyed here, while the whole window object still exists, so the
    // last messages find a complete object; a window the browser destroyed
    // already is not touched.
    if (hwnd()) WindowImpl::DestroyWindow();
}

bool CSkinWindow::CreateSkinWindow(HWND parent, DWORD style) {
    if (!windowClass_.held() && !windowClass_.Acquire(SkinWindowClassSpec())) return false;
    return WindowImpl::Create(kSkinWindowClass, parent, style);
}

int CSkinWindow::OnEngineEvent(int code, int wParam, int lParam) {
    if (code == kSkinMsgGetWindow) return ArgFromPointer(hwnd());
    return SendToOwner(code, wParam, lParam);
}

int CSkinWindow::NotifyWindow(int message, int wParam, int lParam) {
    if (kind_ == kSkinKindWindow) return OnEngineEvent(message, wParam, lParam);
    return SendToOwner(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Element part

int CSkinWindow::Parse(CXmlNode& node, IVexoCallBack*) {
    Unload();
    shape_ = ShapeOf(node.GetAttribute(L"rounded"), shape_);
    cornerSize_ = node.GetAttributeInt(L"roundW", 0);
    bgColour_ = node.GetAttributeHex(L"bgcolor", 0xFF121212);
    transparentColour_ = node.GetAttributeHex(L"transcolor", 0);
    ClearLayoutCache();

    // The elements inside a window are always owned by its callback part.
    IVexoCallBack* callback = this;
    const std::wstring tag = node.GetTagName();
    if (tag == kTagSubview) {
        kind_ = kSkinKindSubview;
        CSkinCtrl::Parse(node, callback);
    } else {
        BuildChildren(node, callback);
    }
    // The back buffer takes the main-image slot and is drawn into, while a
    // loaded image shows the process's one decoded copy: a window keeps a
    // copy of its own.
    if (mainImage_) mainImage_ = CopyArgbBitmap(mainImage_.get());
    if (tag != kTagContainer) OnViewBuilt();

    if (kind_ == kSkinKindWindow) {
        SIZE client = ClientSize();
        Layout(client.cx, client.cy);
    }
    EnterFromCursor();
    StartAnimationIfAnimated();
    return 1;
}

void CSkinWindow::EnterFromCursor() {
    if (!hwnd()) return;
    POINT pt;
    if (!::GetCursorPos(&pt) || !::ScreenToClient(hwnd(), &pt)) return;
    hoverElement_ = HitChild(pt.x, pt.y);
    if (hoverElement_) hoverElement_->OnMouseEnter(pt.x, pt.y);
}

void CSkinWindow::StartAnimationIfAnimated() {
    animation_.ClearStop();
    // Only elements drawn into this window animate; subview windows tick
    // for themselves.
    for (const Child& c : children_) {
        if (c.element->GetKind() != kSkinKindSubview) {
            animation_.Start([this] { return AnimationPass(); });
            return;
        }
    }
}

bool CSkinWindow::AnimationPass() {
    if (!IsVisible()) return false;
    // Never wait for the lock: the user-interface thread may hold it while it
    // waits for this thread to end (an element's handler unloading the
    // window); the pass is then skipped.
    if (!lock_.TryEnter()) return true;
    bool painted = false;
    for (const Child& c : children_) {
        if (c.element->Tick()) {
            Render();
            painted = true;
            break;
        }
    }
    lock_.Leave();
    // After a repaint the children behind the one that asked have not been
    // ticked yet, so one more pass looks at them.
    return painted;
}

void CSkinWindow::Unload() {
    hoverElement_ = nullptr;
    captureElement_ = nullptr;
    // The pressed element goes with the tree too; a wheel turn must not
    // reach an element that no longer exists.
    pressedElement_ = nullptr;
    ++treeGeneration_;
    animation_.Stop();
    CSkinCtrl::Unload();
}

int CSkinWindow::Layout(int parentWidth, int parentHeight) {
    CriticalSectionLock lock(lock_);
    int changed = CSkinCtrl::Layout(parentWidth, parentHeight);
    if (changed && hwnd()) {
        // A window of its own keeps its place; a nested one follows its parent.
        UINT flags = SWP_NOZORDER | (kind_ == kSkinKindWindow ? SWP_NOMOVE : 0);
        ::SetWindowPos(hwnd(), nullptr, left_, top_, cx_, cy_, flags);
    }
    return changed;
}

void CSkinWindow::SetState(int code) {
    if (hwnd()) {
        if (code == kSkinStateShow)
            ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        else if (code == kSkinStateHide)
            ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    CSkinCtrl::SetState(code);
    // A hidden window's elements were not ticked: what became dirty or began
    // to move meanwhile is taken up now.
    if (code == kSkinStateShow) animation_.Wake();
}

bool CSkinWindow::HitTest(int x, int y) { return Rect().Contains(x, y); }

bool CSkinWindow::OnMouseWheel(int steps) { return pressedElement_ ? pressedElement_->OnMouseWheel(steps) : false; }

ISkin* CSkinWindow::HitChild(int x, int y) {
    // Painting puts later children on top, but the earliest child that hits
    // takes the mouse.
    for (const Child& c : children_)
        if (c.element->HitTest(x, y) && c.element->IsVisible()) return c.element;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Painting

bool CSkinWindow::ComposeBackBuffer(bool clearAlways) {
    ImageSize size = GetImageSize(mainImage_.get());
    if (mainImage_ && (static_cast<int>(size.width) != cx_ || static_cast<int>(size.height) != cy_))
        mainImage_.reset();
    if (!mainImage_) mainImage_ = NewArgbBitmap(cx_, cy_);
    if (!mainImage_) return false;

    // Set, not blended: the previous frame must not show through a
    // transparent or half-transparent background. An opaque colour blended
    // over the buffer sets it just the same.
    const bool opaque = (bgColour_ >> 24) == 0xFF;
    if ((clearAlways || opaque) && !FillArgbBitmap(mainImage_.get(), bgColour_)) return false;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(mainImage_.get(), &raw) != Ok) return false;
    GdipGraphics graphics(raw);
    if (!clearAlways && !opaque && bgColour_ != 0) {
        GdipBrush brush = MakeSolidBrush(bgColour_);
        gp::GdipFillRectangleI(graphics.get(), brush.get(), 0, 0, cx_, cy_);
    }
    for (const Child& c : children_) c.element->Paint(graphics.get());
    return true;
}

void CSkinWindow::CopyBackBufferToWindow() {
    HBITMAP raw = nullptr;
    if (gp::GdipCreateHBITMAPFromBitmap(mainImage_.get(), &raw, 0xFF000000) != Ok) return;
    UniqueBitmap bitmap(raw);
    WindowDC screen(hwnd());
    if (!screen) return;
    MemoryDC memory(screen.get());
    if (!memory) return;
    SelectedObject selected(memory.get(), bitmap.get());
    ::BitBlt(screen.get(), 0, 0, cx_, cy_, memory.get(), 0, 0, SRCCOPY);
}

void CSkinWindow::Render() {
    if (animation_.StopRequested()) return;
    CriticalSectionLock lock(lock_);
    if (!paintingEnabled_ || !hwnd()) return;
    if (ComposeBackBuffer(true)) CopyBackBufferToWindow();
}

void CSkinWindow::Compose() {
    CriticalSectionLock lock(lock_);
    ComposeBackBuffer(false);
}

// ---------------------------------------------------------------------------
// Own view

int CSkinWindow::LoadView() {
    if (SkinFilePath().empty()) return 0;
    CXmlDoc doc;
    if (!doc.Create() || !doc.Load(SkinFilePath())) return 0;
    CXmlNode root, view;
    if (doc.GetDocumentElement(root) && FindView(root, id_, view)) {
        // The thread winds down while the windows are made. Asked only now:
        // a file or view that is missing leaves a window that still paints.
        animation_.RequestStop();
        CreateSubviewWindows(registry_, hwnd(), view);
        Parse(view, this);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Message map

bool CSkinWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_CREATE: result = OnCreate(wParam, lParam); return true;
    case WM_CLOSE: result = OnClose(wParam, lParam); return true;
    case WM_ERASEBKGND: result = OnEraseBackground(wParam, lParam); return true;
    case WM_MOUSEMOVE: result = OnMouseMoveMessage(wParam, lParam); return true;
    case WM_LBUTTONDOWN: result = OnLButtonDownMessage(wParam, lParam); return true;
    case WM_LBUTTONUP: result = OnLButtonUpMessage(wParam, lParam); return true;
    case WM_MOUSELEAVE: result = OnMouseLeaveMessage(wParam, lParam); return true;
    case WM_MOUSEWHEEL: result = OnMouseWheelMessage(wParam, lParam); return true;
    case WM_LBUTTONDBLCLK: result = OnLButtonDblClkMessage(wParam, lParam); return true;
    case WM_RBUTTONDOWN: result = OnRButtonDownMessage(wParam, lParam); return true;
    case WM_RBUTTONUP: result = OnRButtonUpMessage(wParam, lParam); return true;
    case WM_SIZE: result = OnSizeMessage(wParam, lParam); return true;
    case WM_KEYDOWN: result = OnKeyDownMessage(wParam, lParam); return true;
    case WM_SIZING: result = OnSizingMessage(wParam, lParam); return true;
    case WM_EXITSIZEMOVE: result = OnExitSizeMove(wParam, lParam); return true;
    case WM_CAPTURECHANGED: result = OnCaptureChanged(wParam, lParam); return true;
    case WM_DESTROY: result = OnDestroyMessage(wParam, lParam); return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom < kChildNotifyFirstId || header->idFrom > kChildNotifyLastId) return false;
        result = OnNotifyMessage(wParam, lParam);
        return true;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) < kChildCommandFirstId || LOWORD(wParam) > kChildCommandLastId) return false;
        result = OnCommandMessage(wParam, lParam);
        return true;
    default: return false;
    }
}

LRESULT CSkinWindow::OnEraseBackground(WPARAM, LPARAM) {
    if (!sizing_) {
        CriticalSectionLock lock(lock_);
        if (paintingEnabled_) Render();
    }
    return 0;
}

LRESULT CSkinWindow::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
    sizing_ = 0;
    if (IsTopLevel() && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED))
        Layout(LOWORD(lParam), HIWORD(lParam));
    UpdateRegion();
    // Painting a window nobody can see would be thrown away.
    if (CanBeSeen()) Render();
    return 0;
}

LRESULT CSkinWindow::OnSizingMessage(WPARAM, LPARAM) {
    sizing_ = 1;
    if (IsTopLevel() && IsSkinNamed()) {
        SIZE client = ClientSize();
        if (Layout(client.cx, client.cy)) {
            CriticalSectionLock lock(lock_);
            Render();
        }
    }
    return TRUE;
}

LRESULT CSkinWindow::OnExitSizeMove(WPARAM, LPARAM) {
    sizing_ = 0;
    CriticalSectionLock lock(lock_);
    Render();
    return 0;
}

LRESULT CSkinWindow::OnKeyDownMessage(WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ::GetParent(hwnd())) ::PostMessageW(parent, WM_KEYDOWN, wParam, lParam);
    return 0;
}

LRESULT CSkinWindow::OnNotifyMessage(WPARAM wParam, LPARAM lParam) {
    NotifyWindow(kSkinMsgChildNotify, static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CSkinWindow::OnCommandMessage(WPARAM wParam, LPARAM) {
    NotifyWindow(kSkinMsgChildCommand, HIWORD(wParam), LOWORD(wParam));
    return 0;
}

LRESULT CSkinWindow::OnCaptureChanged(WPARAM, LPARAM lParam) {
    // An element being dragged keeps the mouse.
    if (leftButtonDown_ && captureElement_ && reinterpret_cast<HWND>(lParam) != hwnd()) ::SetCapture(hwnd());
    return 0;
}

LRESULT CSkinWindow::OnDestroyMessage(WPARAM, LPARAM) {
    // The browser may destroy the window before the owner unloads it: the
    // animation thread must not go on painting into a dead window.
    animation_.Stop();
    return 0;
}

bool CSkinWindow::IsTopLevel() const {
    return hwnd() && !(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_CHILD);
}

bool CSkinWindow::CanBeSeen() const {
    HWND window = hwnd();
    RECT seen;
    if (!window || !::IsWindowVisible(window) || !::GetWindowRect(window, &seen)) return false;
    // A skin is laid out from the inside out: its children get their sizes
    // while their parents are still 0 x 0.
    for (; ::GetWindowLongW(window, GWL_STYLE) & WS_CHILD; window = ::GetParent(window)) {
        HWND parent = ::GetParent(window);
        RECT client;
        if (!parent || !::GetClientRect(parent, &client)) return false;
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (!::IntersectRect(&seen, &seen, &client)) return false;
    }
    return true;
}

SIZE CSkinWindow::ClientSize() const {
    SIZE size = {0, 0};
    RECT rc;
    if (hwnd() && ::GetClientRect(hwnd(), &rc)) {
        size.cx = rc.right - rc.left;
        size.cy = rc.bottom - rc.top;
    }
    return size;
}

}  // namespace vexo
