/*
 * Builds a top-level frame with one child window per element and keeps both in step when an
 * element changes size. Layout is the one place where positions are computed: it fills in each
 * element's rectangle and sizes the frame, while Create and Resize apply the rectangles to the
 * child windows. Create therefore needs the frame first, then the layout, then the children. Close
 * undoes it in reverse, and is also the way out when a child cannot be made.
 */
#include "tools/pagehost/page_window.h"

namespace vexo::pagehost {

namespace {

const wchar_t kFrameClass[] = L"VexoPageHostPage";
const wchar_t kPluginClass[] = L"VexoPageHostElement";

// WS_CLIPCHILDREN keeps the frame's white background from being painted over the element windows.
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
// Past any layout of elements of at most 4096 pixels each way.
constexpr LONG kLargestPage = 32000;
constexpr DWORD kPluginStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The page goes when the script is done, not when someone closes its window.
    if (message == WM_CLOSE) return 0;
    // The page is as large as its elements make it, whatever the screen's size.
    if (message == WM_GETMINMAXINFO) {
        ::DefWindowProcW(window, message, wParam, lParam);
        // DefWindowProcW has just filled in the default limits, which follow the screen's size;
        // only the upper ones are replaced, so the minimum size stays.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize = POINT{kLargestPage, kLargestPage};
        limits->ptMaxSize = limits->ptMaxTrackSize;
        return 0;
    }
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
    // GetLastError is read only when registration returned 0, as its value means nothing after a
    // success.
    return atom || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SIZE FrameSize(int width, int height) {
    // The adjusted rectangle gets a negative left and top for border and title bar, so the outer
    // size is a difference, not just right and bottom.
    RECT r{0, 0, width, height};
    ::AdjustWindowRectEx(&r, kFrameStyle, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

bool PageWindow::Create(int width, int height, const std::wstring& title) {
    return Create(std::vector<SIZE>{SIZE{width, height}}, title);
}

bool PageWindow::Create(const std::vector<SIZE>& elements, const std::wstring& title) {
    // An earlier page goes first, so calling Create again starts afresh, and a failed call does
    // not bring the old windows back.
    Close();
    if (elements.empty() || !Register(kFrameClass, FrameProcedure, &frameClass_) ||
        !Register(kPluginClass, ::DefWindowProcW, &pluginClass_))
        return false;
    frame_.reset(::CreateWindowExW(0, kFrameClass, title.c_str(), kFrameStyle, 40, 40, 100, 100, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr));
    if (!frame_) return false;
    elements_.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) elements_[i].size = elements[i];
    // Must come before the loop below, which creates each child at the place computed here.
    Layout();
    for (Element& e : elements_) {
        e.window.reset(::CreateWindowExW(0, kPluginClass, L"", kPluginStyle, e.place.left, e.place.top,
                                         e.size.cx, e.size.cy, frame_.get(), nullptr, ::GetModuleHandleW(nullptr),
                                         nullptr));
        if (!e.window) {
            Close();
            return false;
        }
    }
    ::UpdateWindow(frame_.get());
    return true;
}

void PageWindow::Layout() {
    int x = kPageMargin, y = kPageMargin, rowHeight = 0, right = 0, bottom = 0;
    for (Element& e : elements_) {
        // The first test lets an element at the start of a row stay however wide it is. For
        // 800x600 then 600x400, x is 816 after the first; 816 + 600 passes 1288, so the second
        // starts a new row at x 8, y 616.
        if (x > kPageMargin && x + e.size.cx > kPageMargin + kPageRowWidth) {
            x = kPageMargin;
            y += rowHeight + kPageMargin;
            rowHeight = 0;
        }
        e.place = RECT{x, y, x + e.size.cx, y + e.size.cy};
        x += e.size.cx + kPageMargin;
        if (e.size.cy > rowHeight) rowHeight = e.size.cy;
        if (e.place.right > right) right = e.place.right;
        if (e.place.bottom > bottom) bottom = e.place.bottom;
    }
    // Continuing that example, right is 808 and bottom 1016, so the client area becomes 816x1024.
    // SWP_NOMOVE makes the zero position below count for nothing.
    SIZE size = FrameSize(right + kPageMargin, bottom + kPageMargin);
    ::SetWindowPos(frame_.get(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PageWindow::Resize(size_t index, int width, int height) {
    if (!frame_ || index >= elements_.size()) return false;
    elements_[index].size = SIZE{width, height};
    Layout();
    // All children are placed again, since one new size can shift later elements or change where
    // rows break.
    for (Element& e : elements_)
        ::SetWindowPos(e.window.get(), nullptr, e.place.left, e.place.top, e.size.cx, e.size.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void PageWindow::Close() {
    // Child windows go before their parent, which would otherwise destroy them while their owners
    // still hold the handles. The classes come last because a class cannot be unregistered while a
    // window of it exists.
    elements_.clear();
    frame_.reset();
    pluginClass_.reset();
    frameClass_.reset();
}

HWND PageWindow::pluginWindow(size_t index) const {
    return index < elements_.size() ? elements_[index].window.get() : nullptr;
}

RECT PageWindow::placement(size_t index) const {
    return index < elements_.size() ? elements_[index].place : RECT{};
}

}  // namespace vexo::pagehost
