// The browser's window for the page: a real top-level window (white, like
// an empty page) with a child window at the element's place and size, which
// is the window the plug-in is given.
#pragma once

#include "tools/pagehost/window_handles.h"

#include <windows.h>

#include <string>

namespace vexo::pagehost {

// Space between the page window's edge and the element.
constexpr int kPageMargin = 8;

class PageWindow {
public:
    PageWindow() = default;
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;
    ~PageWindow() { Close(); }

    // False when a window could not be made (there is no display).
    bool Create(int width, int height, const std::wstring& title);
    // Gives the element a new size; the page window grows or shrinks around it.
    bool Resize(int width, int height);
    // Destroys both windows (the plug-in must have let go of its window).
    void Close();

    HWND frame() const { return frame_.get(); }
    HWND pluginWindow() const { return plugin_.get(); }
    // The element's rectangle in the page window's client area.
    RECT placement() const;

private:
    UniqueWindowClass frameClass_, pluginClass_;
    UniqueWindow frame_, plugin_;
    int width_ = 0, height_ = 0;
};

}  // namespace vexo::pagehost
