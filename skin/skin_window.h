// CSkinWindow: a real window that is also a skin element (the root of the
// tree inside it, which other trees may hold as a child) and the callback
// that owns the elements inside it. It paints its tree double-buffered with
// GDI+, routes the mouse to its elements, shows tooltips through the owner's
// tooltip control, runs an animation thread and can take a non-rectangular
// shape.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"
#include "skin/animation_thread.h"
#include "skin/animation_wake.h"
#include "skin/critical_section.h"
#include "skin/skin_ctrl.h"
#include "skin/window_registry.h"

#include <commctrl.h>

#include <string>

namespace vexo {

// Window class of every skin window.
constexpr wchar_t kSkinWindowClass[] = L"VEXOINSERTWND";

// Child window styles the skin loader uses.
constexpr DWORD kSkinWindowStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x46000000
constexpr DWORD kSkinWindowVisibleStyle = kSkinWindowStyle | WS_VISIBLE;         // 0x56000000

// Window shape codes ("rounded").
constexpr int kShapeRectangle = 0;
constexpr int kShapeSpecial = 1;        // drawn by the 2D-to-3D panel itself
constexpr int kShapeTriangleAll = 11;   // all four corners cut
constexpr int kShapeTriangleLB = 14;    // bottom-left corner cut
constexpr int kShapeRoundLeft = 19;     // top-left and bottom-left rounded
constexpr int kShapeIrregular = 25;     // every pixel that is not the transparent colour

// The shape code of a "rounded" word; `current` for an unknown word, 0 for
// an empty one.
int ShapeOf(const std::wstring& word, int current);

class CSkinWindow : public WindowImpl, public CSkinCtrl, public IVexoCallBack, public AnimationWake {
public:
    CSkinWindow();

    // Makes the window with ATL's default rectangle (the size comes from
    // layout), no title and extended style 0.
    bool CreateSkinWindow(HWND parent, DWORD style);

    // IVexoCallBack: answers 4268 with this window, passes the rest to the
    // owner (0 without one).
    int OnEngineEvent(int code, int wParam, int lParam) override;
    // AnimationWake: the elements of this window ask for a pass.
    void WakeAnimation() override { animation_.Wake(); }

    // The element part as a window.
    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    int Layout(int parentWidth, int parentHeight) override;
    void Paint(Gdiplus::GpGraphics*) override {}  // a window paints in its own window only
    void SetState(int code) override;
    bool HitTest(int x, int y) override;
    bool OnMouseWheel(int steps) override;

    // Called by Parse once the children are built (not for "container").
    virtual void OnViewBuilt() {}
    // Paints the tree into the back buffer and copies it to the window.
    virtual void Render();
    // Loads this window's own view (the view whose id is this element's id)
    // from the skin file; 1 when the file loaded.
    virtual int LoadView();
    // Back buffer only, not copied to the window (for windows that copy it
    // themselves); the background is filled only when its colour is not 0.
    virtual void Compose();
    // Applies the window shape.
    virtual void UpdateRegion();

    CWindowRegistry& Registry() { return registry_; }
    // Guards the tree while it is painted, hit-tested and laid out. A window
    // that renders another one holds its own lock first (the play window,
    // then the video window), never the other way round.
    CriticalSection& Lock() { return lock_; }
    Gdiplus::GpBitmap* BackBuffer() const { return MainImage(); }
    bool AnimationRunning() const { return animation_.Running(); }
    const AnimationThread& Animation() const { return animation_; }
    int Shape() const { return shape_; }
    ISkin* HoverElement() const { return hoverElement_; }
    ISkin* CaptureElement() const { return captureElement_; }
    ISkin* PressedElement() const { return pressedElement_; }
    bool TooltipShown() const { return tooltipShown_ != 0; }

protected:
    ~CSkinWindow() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // One handler per message of the map.
    virtual LRESULT OnCreate(WPARAM, LPARAM) { return 0; }
    virtual LRESULT OnClose(WPARAM, LPARAM) { return 0; }  // a skin window is not closed by WM_CLOSE
    virtual LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnRButtonUpMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSizingMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNotifyMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDestroyMessage(WPARAM wParam, LPARAM lParam);

    // A window notifies through its own callback when it is a window of its
    // own (kind 24, so derived classes can intercept), else its owner.
    int NotifyWindow(int message, int wParam, int lParam);
    // The first direct child that hits and is visible.
    ISkin* HitChild(int x, int y);
    // Stops the animation thread and waits for it; derived classes whose
    // Render reads their own members call it first in their destructor.
    void StopAnimation() { animation_.Stop(); }
    bool IsTopLevel() const;
    SIZE ClientSize() const;
    // Shown, and not clipped away by a parent that has no size yet. A window
    // that cannot be seen is painted by its erase message once it can.
    bool CanBeSeen() const;

    // Fields of the window in the order the design lists them.
    CWindowRegistry registry_;
    AnimationThread animation_;  // the running and stop flags
    CriticalSection lock_;
    int sizing_ = 0;
    TOOLINFOW toolInfo_ = {};
    int tooltipShown_ = 0;
    ISkin* hoverElement_ = nullptr;
    ISkin* captureElement_ = nullptr;
    ISkin* pressedElement_ = nullptr;
    int tracking_ = 0;
    int shape_ = kShapeRectangle;
    int cornerSize_ = 0;
    int leftButtonDown_ = 0;
    int rightButtonDown_ = 0;
    int paintingEnabled_ = 1;

private:
    // One pass of the animation thread; true when another must follow (it
    // painted, or the lock was busy); false also when the window is hidden.
    bool AnimationPass();
    // Fits the back buffer to the laid-out size and paints the children
    // into it; false when there is nothing to draw into.
    bool ComposeBackBuffer(bool clearAlways);
    void CopyBackBufferToWindow();
    void StartAnimationIfAnimated();
    void EnterFromCursor();

    // Tooltips (skin_window_tooltip.cpp).
    HWND TooltipControl();
    void UpdateTooltip(ISkin* element, HWND tooltip);
    void RemoveTooltip();
    std::wstring OwnerString(int stringId);

    // Shapes (skin_window_region.cpp).
    void UpdateIrregularRegion();

    WindowClassUse windowClass_;
    // Counts Unload calls: an element's notification may unload this window,
    // and a handler must not go on with elements that are gone.
    unsigned treeGeneration_ = 0;
    std::wstring tooltipText_;           // the text of the shown (or last worked out) tooltip
    wchar_t toolText_[260] = {};         // the text the tool record points to
};

}  // namespace vexo
