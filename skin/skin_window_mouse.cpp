// Mouse routing of CSkinWindow: hover, capture, presses, wheel and leave.
#include "skin/skin_window.h"

#include "skin/skin_arg.h"
#include "skin/skin_message.h"

#include <windowsx.h>

namespace vexo {

LRESULT CSkinWindow::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
    CriticalSectionLock lock(lock_);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (!tracking_) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd(), 0};
        ::TrackMouseEvent(&track);
        tracking_ = 1;
    }

    // Any element call below may notify an owner that unloads this window;
    // the handling then ends with the tree.
    const unsigned generation = treeGeneration_;
    auto unloaded = [&] { return generation != treeGeneration_; };

    // A dragged element that consumes the move leaves hover alone.
    bool consumed = captureElement_ && captureElement_->OnCaptureMove(x, y);
    if (unloaded()) return 0;
    if (!consumed) {
        HWND tooltip = TooltipControl();
        ISkin* hit = HitChild(x, y);
        if (hit != hoverElement_) {
            if (hoverElement_) hoverElement_->OnMouseLeave();
            if (unloaded()) return 0;
            tooltipText_.clear();
            hoverElement_ = hit;
            if (hit) hit->OnMouseEnter(x, y);
            if (unloaded()) return 0;
            if (tooltipShown_) RemoveTooltip();
        } else if (hit) {
            hit->OnMouseMove(x, y);
            if (unloaded()) return 0;
            UpdateTooltip(hit, tooltip);
        } else if (tooltipShown_) {
            RemoveTooltip();
        }
    }

    // The left button held over no element: the owner may drag the window.
    if (!hoverElement_ && (wParam & MK_LBUTTON) && !captureElement_) {
        leftButtonDown_ = 0;
        NotifyWindow(kSkinMsgDragWindow, ArgFromPointer(hwnd()), static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CSkinWindow::OnLButtonDownMessage(WPARAM, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (hoverElement_) ::SetCapture(hwnd());
    leftButtonDown_ = 1;
    if (ISkin* element = hoverElement_) {
        captureElement_ = element;
        pressedElement_ = element;
        element->OnLButtonDown(x, y);
    }
    return 0;
}

LRESULT CSkinWindow::OnLButtonUpMessage(WPARAM, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    leftButtonDown_ = 0;
    ::ReleaseCapture();
    // Forgotten before the call: the element's notification may unload the
    // window, which empties the tree.
    ISkin* element = captureElement_;
    captureElement_ = nullptr;
    if (element) element->OnLButtonUp(x, y);
    return 0;
}

LRESULT CSkinWindow::OnLButtonDblClkMessage(WPARAM, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    leftButtonDown_ = 1;
    if (ISkin* element = hoverElement_) {
        captureElement_ = element;
        // An element without a double click of its own sees a second press.
        if (!element->OnLButtonDblClk(x, y)) element->OnLButtonDown(x, y);
    }
    return 0;
}

LRESULT CSkinWindow::OnRButtonDownMessage(WPARAM, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (hoverElement_) ::SetCapture(hwnd());
    rightButtonDown_ = 1;
    if (ISkin* element = hoverElement_) {
        captureElement_ = element;
        pressedElement_ = element;
        element->OnRButtonDown(x, y);
    }
    return 0;
}

LRESULT CSkinWindow::OnRButtonUpMessage(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    rightButtonDown_ = 0;
    ::ReleaseCapture();
    ISkin* element = captureElement_;
    captureElement_ = nullptr;
    if (element) element->OnRButtonUp(x, y);
    // Hover and tooltips follow the pointer again.
    if (hwnd()) ::SendMessageW(hwnd(), WM_MOUSEMOVE, wParam, lParam);
    return 0;
}

LRESULT CSkinWindow::OnMouseLeaveMessage(WPARAM, LPARAM) {
    tracking_ = 0;
    ISkin* element = hoverElement_;
    hoverElement_ = nullptr;
    if (element) element->OnMouseLeave();
    if (tooltipShown_) RemoveTooltip();
    return 0;
}

LRESULT CSkinWindow::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam) {
    // The wheel message carries screen coordinates; elements are placed
    // relative to the window's outer rectangle.
    RECT outer;
    if (!::GetWindowRect(hwnd(), &outer)) return 0;
    const int x = GET_X_LPARAM(lParam) - outer.left, y = GET_Y_LPARAM(lParam) - outer.top;
    const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    CriticalSectionLock lock(lock_);
    if (ISkin* hit = HitChild(x, y)) hit->OnMouseWheel(steps);
    return 0;
}

}  // namespace vexo
