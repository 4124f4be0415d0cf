/*
 * Hooks the window procedures of the creating thread, records each message box once its dialog is
 * initialised and posts it an OK; the hook callback gets no object, so a thread-local pointer
 * leads it to the catcher.
 */
#include "tests/controller/message_box_catcher.h"

namespace vexo::test {

namespace {

// A message box's text is the static control of this id.
constexpr int kMessageBoxTextId = 0xFFFF;

thread_local MessageBoxCatcher* threadCatcher = nullptr;

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

}  // namespace

MessageBoxCatcher::MessageBoxCatcher()
    : hook_(::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterWindowProcedure, nullptr, ::GetCurrentThreadId())) {
    if (hook_) threadCatcher = this;
}

MessageBoxCatcher::~MessageBoxCatcher() {
    // Members are destroyed after this body, so the pointer is already null by the time hook_ is
    // released.
    if (threadCatcher == this) threadCatcher = nullptr;
}

// A dialog's WM_INITDIALOG has returned: caption and text are in place.
LRESULT CALLBACK MessageBoxCatcher::AfterWindowProcedure(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && threadCatcher && message->message == WM_INITDIALOG) {
        wchar_t className[16] = {};
        ::GetClassNameW(message->hwnd, className, 16);
        HWND textControl = ::GetDlgItem(message->hwnd, kMessageBoxTextId);
        if (std::wstring(className) == L"#32770" && textControl) {
            // The OK is posted, not sent, so the dialog finishes starting up before it handles the
            // command and closes.
            threadCatcher->boxes_.push_back(
                Box{::GetWindow(message->hwnd, GW_OWNER), WindowText(message->hwnd), WindowText(textControl)});
            ::PostMessageW(message->hwnd, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace vexo::test
