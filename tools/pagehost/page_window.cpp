#include "tools/pagehost/page_window.h"

namespace vexo::pagehost {

namespace {

const wchar_t kFrameClass[] = L"VexoPageHostPage";
const wchar_t kPluginClass[] = L"VexoPageHostElement";

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
constexpr DWORD kPluginStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The page goes when the script is done, not when someone closes its window.
    if (message == WM_CLOSE) return 0;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class unless this process already has it; the owner then
// holds nothing and the class stays with whoever registered it.
bool Register(const wchar_t* name, WNDPROC procedure, UniqueWindowClass* owner) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = name;
    ATOM atom = ::RegisterClassExW(&wc);
    if (atom) owner->reset(atom);
    return atom || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SIZE FrameSize(int width, int height) {
    RECT r{0, 0, width + 2 * kPageMargin, height + 2 * kPageMargin};
    ::AdjustWindowRectEx(&r, kFrameStyle, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

bool PageWindow::Create(int width, int height, const std::wstring& title) {
    Close();
    if (!Register(kFrameClass, FrameProcedure, &frameClass_) ||
        !Register(kPluginClass, ::DefWindowProcW, &pluginClass_))
        return false;
    SIZE size = FrameSize(width, height);
    frame_.reset(::CreateWindowExW(0, kFrameClass, title.c_str(), kFrameStyle, 40, 40, size.cx, size.cy, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!frame_) return false;
    plugin_.reset(::CreateWindowExW(0, kPluginClass, L"", kPluginStyle, kPageMargin, kPageMargin, width, height,
                                    frame_.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!plugin_) {
        Close();
        return false;
    }
    width_ = width;
    height_ = height;
    ::UpdateWindow(frame_.get());
    return true;
}

bool PageWindow::Resize(int width, int height) {
    if (!frame_ || !plugin_) return false;
    SIZE size = FrameSize(width, height);
    ::SetWindowPos(frame_.get(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(plugin_.get(), nullptr, kPageMargin, kPageMargin, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    width_ = width;
    height_ = height;
    return true;
}

void PageWindow::Close() {
    plugin_.reset();
    frame_.reset();
    pluginClass_.reset();
    frameClass_.reset();
}

RECT PageWindow::placement() const {
    return RECT{kPageMargin, kPageMargin, kPageMargin + width_, kPageMargin + height_};
}

}  // namespace vexo::pagehost
