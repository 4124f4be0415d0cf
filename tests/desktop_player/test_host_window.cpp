/*
 * Gives tests a real window on the calling thread and pumps that thread's queue until an expected
 * message is posted to it. WaitForMessage must run on the thread that constructed the object,
 * because a queue belongs to its thread.
 */
#include "tests/desktop_player/test_host_window.h"

namespace vexo::test {

namespace {
constexpr wchar_t kClass[] = L"VexoTestHostWindow";
}

TestHostWindow::TestHostWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassW(&wc);  // a second fixture finds it registered
    hwnd_ = ::CreateWindowExW(0, kClass, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, wc.hInstance, nullptr);
}

TestHostWindow::~TestHostWindow() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

bool TestHostWindow::WaitForMessage(UINT message, MSG* out, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        // The null window takes messages for all of the thread's windows; others are dispatched,
        // while the match is returned undispatched.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == hwnd_ && msg.message == message) {
                *out = msg;
                return true;
            }
            ::DispatchMessageW(&msg);
        }
        // Measured once, so the remaining time below cannot drop under zero.
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

}  // namespace vexo::test
