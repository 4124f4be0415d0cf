#include "platform/window/window_impl.h"

namespace vexo {

namespace {
// The object pointer lives in a window property rather than GWLP_USERDATA,
// so windows that others made and use their user data for can be subclassed.
const wchar_t kObjectProperty[] = L"VexoWindowObject";
}  // namespace

WindowImpl::~WindowImpl() {
    if (!hwnd_) return;
    if (created_) {
        HWND hwnd = hwnd_;
        // The derived object is already gone: the last messages of the window
        // must not reach it, so the window is let go before it is destroyed.
        Unbind();
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    } else {
        Unsubclass();
        Unbind();
    }
}

WindowImpl* WindowImpl::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<WindowImpl*>(::GetPropW(hwnd, kObjectProperty)) : nullptr;
}

bool WindowImpl::Create(const wchar_t* className, HWND parent, DWORD style, DWORD exStyle,
                        const RECT* rect, const wchar_t* title, UINT_PTR id) {
    if (hwnd_) return false;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = 0, cy = 0;
    if (rect) {
        x = rect->left;
        y = rect->top;
        cx = rect->right - rect->left;
        cy = rect->bottom - rect->top;
    }
    created_ = true;
    HWND hwnd = ::CreateWindowExW(exStyle, className, title ? title : L"", style, x, y, cx, cy, parent,
                                  reinterpret_cast<HMENU>(id), nullptr, this);
    if (!hwnd) {
        // A window that failed half-way may have been bound and destroyed.
        created_ = false;
        hwnd_ = nullptr;
        return false;
    }
    return true;
}

bool WindowImpl::Subclass(HWND window) {
    if (hwnd_ || !window || !::IsWindow(window) || FromHandle(window)) return false;
    WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (!own || !Bind(window)) return false;
    previous_ = own;
    created_ = false;
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowImpl::StaticProcedure));
    return true;
}

bool WindowImpl::Unsubclass() {
    if (!hwnd_ || !previous_) return false;
    WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC));
    if (current != &WindowImpl::StaticProcedure) return false;
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    previous_ = nullptr;
    Unbind();
    return true;
}

bool WindowImpl::DestroyWindow() {
    if (!hwnd_) return false;
    if (!created_) return Unsubclass();
    // WM_NCDESTROY forgets the handle.
    return ::DestroyWindow(hwnd_) != FALSE;
}

bool WindowImpl::Bind(HWND hwnd) {
    if (!::SetPropW(hwnd, kObjectProperty, this)) return false;
    hwnd_ = hwnd;
    return true;
}

void WindowImpl::Unbind() {
    if (!hwnd_) return;
    if (previous_) {
        // The window dies while still subclassed: its own procedure gets the
        // messages that may still follow.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)) == &WindowImpl::StaticProcedure)
            ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        previous_ = nullptr;
    }
    if (FromHandle(hwnd_) == this) ::RemovePropW(hwnd_, kObjectProperty);
    hwnd_ = nullptr;
}

LRESULT WindowImpl::DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd_) return 0;
    if (previous_) return ::CallWindowProcW(previous_, hwnd_, message, wParam, lParam);
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT WindowImpl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = hwnd_;
    LRESULT result = 0;
    bool handled = ProcessWindowMessage(hwnd, message, wParam, lParam, result);
    if (message != WM_NCDESTROY) return handled ? result : DefaultProcedure(message, wParam, lParam);
    if (!handled) result = DefaultProcedure(message, wParam, lParam);
    Unbind();
    created_ = false;
    OnFinalMessage(hwnd);  // may delete this
    return result;
}

LRESULT CALLBACK WindowImpl::StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowImpl* self = FromHandle(hwnd);
    if (!self && message == WM_NCCREATE) {
        // Create passes the object as the creation parameter; messages that
        // come before WM_NCCREATE get the default treatment.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<WindowImpl*>(create->lpCreateParams);
        if (self && (self->hwnd_ || !self->created_ || !self->Bind(hwnd))) self = nullptr;
    }
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->Dispatch(message, wParam, lParam);
}

}  // namespace vexo
