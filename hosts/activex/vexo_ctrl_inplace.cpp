// In-place activation: the control makes its window inside the site's
// window (which runs the player's start-up, WM_CREATE), follows the
// rectangles the container gives it, and takes the window away again when
// deactivated.
#include "hosts/activex/vexo_ctrl.h"

namespace vexo::activex {

// Builds the session in steps that InPlaceDeactivate can undo: ask the site, announce the
// activation, fetch the parent and rectangles, create the window, then take the user interface if
// the verb wants it. When already active, it only shows the window again, which OLEIVERB_HIDE may
// have hidden, and goes on to the verb check.
HRESULT CVexoCtrl::InPlaceActivate(LONG verb, const RECT* position) {
    if (!clientSite_) return E_UNEXPECTED;
    if (!inPlaceActive_) {
        ComRef<IOleInPlaceSite> site;
        if (FAILED(clientSite_->QueryInterface(IID_IOleInPlaceSite, site.put_void())) || !site) return E_FAIL;
        if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
        HRESULT hr = site->OnInPlaceActivate();
        if (FAILED(hr)) return hr;
        // Both members are set before the steps that can still fail: InPlaceDeactivate returns at
        // once unless inPlaceActive_ is set, and the site would then get no OnInPlaceDeactivate to
        // match the OnInPlaceActivate it has just accepted.
        inPlaceSite_ = site;
        inPlaceActive_ = true;

        HWND parent = nullptr;
        ComRef<IOleInPlaceFrame> frame;
        ComRef<IOleInPlaceUIWindow> document;
        RECT placed = {};
        RECT clip = {};
        OLEINPLACEFRAMEINFO frameInfo = {};
        frameInfo.cb = sizeof frameInfo;
        hr = site->GetWindow(&parent);
        if (SUCCEEDED(hr)) hr = site->GetWindowContext(frame.put(), document.put(), &placed, &clip, &frameInfo);
        if (FAILED(hr) || !parent) {
            InPlaceDeactivate();
            return FAILED(hr) ? hr : E_FAIL;
        }
        // The site's rectangle wins; the verb's is the fallback for an empty one. With placed at
        // 0,0,0,0 and position at 0,0,320,240, placed becomes the latter.
        if (position && ::IsRectEmpty(&placed)) placed = *position;
        if (!window_.Create(parent, placed)) {
            InPlaceDeactivate();
            return E_FAIL;
        }
        clientSite_->ShowObject();
    } else if (window_.hwnd()) {
        ::ShowWindow(window_.hwnd(), SW_SHOW);
    }
    // OLEIVERB_SHOW and OLEIVERB_INPLACEACTIVATE end here, before the focus is moved or the frame
    // is told.
    if (verb != OLEIVERB_UIACTIVATE && verb != OLEIVERB_PRIMARY) return S_OK;
    if (!uiActive_) {
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        ::SetFocus(window_.hwnd());
        // The frame and the document window learn which object is active;
        // the control asks for no tool space.
        ComRef<IOleInPlaceFrame> frame;
        ComRef<IOleInPlaceUIWindow> document;
        if (FrameOf(frame, document)) {
            frame->SetActiveObject(this, nullptr);
            if (document) document->SetActiveObject(this, nullptr);
            frame->SetBorderSpace(nullptr);
        }
    }
    return S_OK;
}

// True only when a frame came back. The document may still be null, as OLE allows when the frame
// is itself the document window, so callers test it separately.
bool CVexoCtrl::FrameOf(ComRef<IOleInPlaceFrame>& frame, ComRef<IOleInPlaceUIWindow>& document) {
    if (!inPlaceSite_) return false;
    RECT position = {};
    RECT clip = {};
    OLEINPLACEFRAMEINFO frameInfo = {};
    frameInfo.cb = sizeof frameInfo;
    return SUCCEEDED(inPlaceSite_->GetWindowContext(frame.put(), document.put(), &position, &clip, &frameInfo)) &&
           frame;
}

void CVexoCtrl::DestroyControlWindow() {
    if (window_.hwnd()) window_.DestroyWindow();
}

STDMETHODIMP CVexoCtrl::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = window_.hwnd();
    return *out ? S_OK : E_FAIL;
}

STDMETHODIMP CVexoCtrl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::InPlaceDeactivate() {
    if (!inPlaceActive_) return S_OK;
    // The user interface goes first, while inPlaceSite_ is still set: UIDeactivate needs it to
    // find the frame and to send OnUIDeactivate.
    UIDeactivate();
    inPlaceActive_ = false;
    DestroyControlWindow();
    // The local reference keeps the site for the last notification, which goes out after the
    // member is cleared, so a call back into the control finds it already inactive.
    ComRef<IOleInPlaceSite> site = inPlaceSite_;
    inPlaceSite_.reset();
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP CVexoCtrl::UIDeactivate() {
    if (!uiActive_) return S_OK;
    // Cleared before the outgoing calls, so that a nested UIDeactivate returns at once.
    uiActive_ = false;
    ComRef<IOleInPlaceFrame> frame;
    ComRef<IOleInPlaceUIWindow> document;
    if (FrameOf(frame, document)) {
        if (document) document->SetActiveObject(nullptr, nullptr);
        frame->SetActiveObject(nullptr, nullptr);
    }
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

// The window takes the position; the container's clip rectangle is left to
// the parent window's own clipping of its children.
STDMETHODIMP CVexoCtrl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    // Without a window the rectangle is dropped with S_OK; the next activation asks the site for
    // its rectangles again.
    if (window_.hwnd())
        ::SetWindowPos(window_.hwnd(), nullptr, position->left, position->top, position->right - position->left,
                       position->bottom - position->top, SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::ReactivateAndUndo() { return E_NOTIMPL; }

// Always windowed: no message reaches the control this way.
STDMETHODIMP CVexoCtrl::OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) { return S_FALSE; }

STDMETHODIMP CVexoCtrl::GetDropTarget(IDropTarget** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::TranslateAccelerator(LPMSG) { return S_FALSE; }

STDMETHODIMP CVexoCtrl::OnFrameWindowActivate(BOOL) { return S_OK; }

STDMETHODIMP CVexoCtrl::OnDocWindowActivate(BOOL) { return S_OK; }

STDMETHODIMP CVexoCtrl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }

STDMETHODIMP CVexoCtrl::EnableModeless(BOOL) { return S_OK; }

}  // namespace vexo::activex
