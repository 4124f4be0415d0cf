/*
 * Owns the main window and routes its messages. Create registers the class and makes the window,
 * Run pumps messages until the window is destroyed, and Proc finds the object behind a handle and
 * passes the message to OnMessage. Posted notices are handled in the loop and never reach
 * OnMessage, which therefore sees only sent ones. Both routes end in the same handlers, sharing
 * one state and one log.
 */
#include "standins/desktop_player/player_window.h"

#include "standins/desktop_player/command_handlers.h"
#include "standins/desktop_player/desktop_commands.h"
#include "standins/desktop_player/notices.h"

namespace vexo::desktop {

namespace {

// A plug-in in a low-integrity browser may only reach us when these are let in.
void AllowPlugInMessages(HWND hwnd) {
    using FilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    // Looked up at run time, so the program still starts where user32.dll lacks this function; the
    // filter is then left alone.
    auto filter = reinterpret_cast<FilterFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
    if (!filter) return;
    constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
    for (UINT message : {static_cast<UINT>(WM_COPYDATA), kMsgPlayerNotice, kMsgWake})
        filter(hwnd, message, kAllow, nullptr);
}

}  // namespace

PlayerWindow::~PlayerWindow() {
    // After a normal close the window is already gone, so this acts only when the object ends
    // while its window still exists.
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

bool PlayerWindow::Create(HINSTANCE instance, int show) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainWindowClass;
    // A class left from an earlier Create is reused; any other registration error ends the
    // attempt.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    hwnd_ = ::CreateWindowExW(0, kMainWindowClass, L"VexoPlayer", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance,
                              this);
    if (!hwnd_) return false;
    // The filter is set per window, so it has to wait until the handle exists.
    AllowPlugInMessages(hwnd_);
    ::ShowWindow(hwnd_, show);
    return true;
}

int PlayerWindow::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Posted notices are taken here: only posted messages pass the loop,
        // so the log can tell them from sent ones.
        if (msg.hwnd == hwnd_ && IsNotice(msg.message)) {
            HandleNotice(state_, log_, msg.message, msg.wParam, msg.lParam, true);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // On WM_QUIT, wParam holds the code given to PostQuitMessage, which is 0 for a closed window.
    return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK PlayerWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object pointer handed to CreateWindowExW arrives here and is stored in the window, where
    // later messages find it.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* owner = static_cast<PlayerWindow*>(create->lpCreateParams);
        owner->hwnd_ = hwnd;  // messages arrive before CreateWindowExW returns
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* self = reinterpret_cast<PlayerWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is stored
    // yet.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT PlayerWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA:
        // The system keeps the copied data valid only until this call returns, so the handler has
        // to finish with it here.
        return HandleCopyData(state_, log_, wParam,
                              *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kMsgPlayerNotice:
        HandleNotice(state_, log_, message, wParam, lParam, false);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

}  // namespace vexo::desktop
