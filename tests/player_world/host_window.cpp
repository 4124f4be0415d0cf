/*
 * Shows a window whose messages go to a router the test can change at any time. The window's user
 * data leads the static procedure back to the object; Handle then asks the router, records play
 * states and falls back to the default handling. Posted messages arrive only while the thread runs
 * a message loop, as Pump and PumpUntil do.
 */
#include "tests/player_world/host_window.h"

#include "tests/player_world/message_pump.h"

namespace vexo::test {

namespace {
constexpr wchar_t kClassName[] = L"VexoWorldHostWindow";

// Registered once per process; the class belongs to the test program and
// goes with it.
bool RegisterOnce(WNDPROC procedure) {
    // The static keeps the first call's result, since registering the same class name again would
    // fail.
    static const bool registered = [procedure] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    return registered;
}
}  // namespace

HostWindow::HostWindow(int clientWidth, int clientHeight, DWORD style) {
    if (!RegisterOnce(&HostWindow::Procedure)) return;
    style |= WS_VISIBLE;
    // The caller gives the client size but CreateWindowExW takes the outer one, so the frame is
    // added around a rectangle at 0,0.
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRect(&frame, style, FALSE);
    hwnd_ = ::CreateWindowExW(0, kClassName, L"player host", style, 40, 40,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
    Pump();
}

HostWindow::~HostWindow() {
    // DestroyWindow sends its last messages before it returns; with the router gone they cannot
    // reach objects it refers to.
    router_.reset();
    if (hwnd_) ::DestroyWindow(hwnd_);
}

LRESULT CALLBACK HostWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<HostWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // self was read just before, so this last message still reaches Handle.
    if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no object is attached yet.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (!self->hwnd_) self->hwnd_ = hwnd;  // messages of CreateWindowEx itself
    return self->Handle(message, wParam, lParam);
}

LRESULT HostWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // A copy, because hwnd_ is cleared at WM_NCDESTROY while the default handling still needs the
    // handle.
    HWND hwnd = hwnd_;
    LRESULT result = 0;
    std::shared_ptr<MessageRouter> router = router_;
    bool handled = router && (*router)(message, wParam, lParam, &result);
    // Recorded whether or not the router handled it; during the first state's routing PlayStates()
    // is still empty.
    if (message == kHostPlayStateMessage) playStates_.push_back(lParam);
    if (message == WM_NCDESTROY) hwnd_ = nullptr;
    return handled ? result : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void HostWindow::SetRouter(MessageRouter router) {
    // An empty function is kept as a null pointer, so Handle has one test to make and does not
    // call an empty function, which would throw.
    if (router)
        router_ = std::make_shared<MessageRouter>(std::move(router));
    else
        router_.reset();
}

void HostWindow::Pump() { PumpMessages(); }

bool HostWindow::PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    // The qualified name picks the free function; the bare name would find this member and
    // recurse.
    return vexo::test::PumpUntil(condition, timeoutMs);
}

SIZE HostWindow::ClientSize() const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    return SIZE{client.right, client.bottom};
}

}  // namespace vexo::test
