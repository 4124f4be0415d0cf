/*
 * Keeps a hidden top-level window open while client processes are registered with it and closes it
 * a while after they have gone. Proc ties the window to its object, and Handle passes client
 * requests to the client table. Three timers drive the lifetime: one looks for ended clients, one
 * bounds the wait for a first client, and one delays the close once the table is empty. Destroying
 * the window posts the quit message that ends Run, so Create must succeed before Run is called.
 */
#include "standins/terminal/terminal_window.h"

#include "controller/engine_interfaces.h"
#include "standins/terminal/terminal_protocol.h"

namespace vexo::terminal {

namespace {

constexpr UINT_PTR kTimerReap = 1;    // looks for clients that ended without unregistering
constexpr UINT_PTR kTimerLinger = 2;  // the last registration ended: close when it fires
constexpr UINT_PTR kTimerIdle = 3;    // nobody registered since start: close when it fires
constexpr UINT kReapMs = 500;

}  // namespace

TerminalWindow::~TerminalWindow() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

bool TerminalWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TerminalWindow::Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    if (!::RegisterClassExW(&wc)) return false;
    hwnd_ = ::CreateWindowExW(0, kWindowClass, vexo::kTerminalWindowTitle, WS_OVERLAPPED, 0, 0, 0,
                              0, nullptr, nullptr, instance, this);
    if (!hwnd_) return false;
    // Clients may run at another integrity level on real systems.
    ::ChangeWindowMessageFilterEx(hwnd_, kMsgRegister, MSGFLT_ALLOW, nullptr);
    ::ChangeWindowMessageFilterEx(hwnd_, kMsgUnregister, MSGFLT_ALLOW, nullptr);
    ::ChangeWindowMessageFilterEx(hwnd_, kMsgClientCount, MSGFLT_ALLOW, nullptr);
    ::SetTimer(hwnd_, kTimerReap, kReapMs, nullptr);
    ::SetTimer(hwnd_, kTimerIdle, options_.idleMs, nullptr);
    return true;
}

int TerminalWindow::Run() {
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

LRESULT CALLBACK TerminalWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TerminalWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no object yet.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Cleared so that the destructor does not destroy a window that is already gone.
        self->hwnd_ = nullptr;
        ::PostQuitMessage(0);
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Messages arrive before CreateWindowExW returns the handle to Create, and Handle needs it for
    // DefWindowProcW.
    if (!self->hwnd_) self->hwnd_ = hwnd;
    return self->Handle(message, wParam, lParam);
}

LRESULT TerminalWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kMsgRegister:
            return OnRegister(static_cast<DWORD>(wParam));
        case kMsgUnregister:
            return OnUnregister(static_cast<LRESULT>(wParam));
        case kMsgClientCount:
            return static_cast<LRESULT>(clients_.size());
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        default:
            return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT TerminalWindow::OnRegister(DWORD pid) {
    LRESULT cookie = clients_.Add(pid);
    // A refused registration (cookie 0) leaves both timers alone, so it cannot keep the terminal
    // open.
    if (cookie) {
        ::KillTimer(hwnd_, kTimerIdle);
        ::KillTimer(hwnd_, kTimerLinger);
    }
    return cookie;
}

LRESULT TerminalWindow::OnUnregister(LRESULT cookie) {
    bool removed = clients_.Remove(cookie);
    if (removed) ClientsChanged();
    return removed ? 1 : 0;
}

void TerminalWindow::ClientsChanged() {
    if (clients_.size() == 0) ::SetTimer(hwnd_, kTimerLinger, options_.lingerMs, nullptr);
}

void TerminalWindow::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTimerReap:
            // The linger restarts only when clients were dropped: restarted on each 500 ms tick
            // with an empty table, a 3000 ms linger would never fire.
            if (clients_.DropEnded()) ClientsChanged();
            break;
        case kTimerLinger:
        case kTimerIdle:
            ::KillTimer(hwnd_, id);
            // A registration may have arrived after the timer was queued.
            if (clients_.size() == 0) ::DestroyWindow(hwnd_);
            break;
        default:
            break;
    }
}

}  // namespace vexo::terminal
