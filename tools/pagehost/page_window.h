// The browser's window for the page: a real top-level window (white, like
// an empty page) with a child window at each element's place and size,
// which is the window that element's plug-in instance is given.
//
// Layout: the elements flow left to right in page order, kPageMargin apart
// and from the window's edges; a row ends before an element that would
// take it past kPageRowWidth (an element wider than that has a row of its
// own), and the next row starts below the row's tallest element. The
// window's client area is the elements' bounding box plus the margin.
#pragma once

#include "tools/pagehost/window_handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vexo::pagehost {

// Space between the page window's edge and the elements, and between elements.
constexpr int kPageMargin = 8;
// How wide a row of elements may grow before the next element starts a new row.
constexpr int kPageRowWidth = 1280;

class PageWindow {
public:
    PageWindow() = default;
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;
    ~PageWindow() { Close(); }

    // False when a window could not be made (there is no display).
    bool Create(int width, int height, const std::wstring& title);
    // One child window for each element size, in page order.
    bool Create(const std::vector<SIZE>& elements, const std::wstring& title);
    // Gives the first element a new size; the page window grows or shrinks around it.
    bool Resize(int width, int height) { return Resize(0, width, height); }
    // Gives the element at `index` a new size; the others move to their new places.
    bool Resize(size_t index, int width, int height);
    // Destroys every window (the plug-ins must have let go of theirs).
    void Close();

    HWND frame() const { return frame_.get(); }
    size_t count() const { return elements_.size(); }
    HWND pluginWindow() const { return pluginWindow(0); }
    HWND pluginWindow(size_t index) const;
    // The element's rectangle in the page window's client area.
    RECT placement() const { return placement(0); }
    RECT placement(size_t index) const;

private:
    struct Element {
        UniqueWindow window;
        SIZE size{};
        RECT place{};
    };
    // Places every element and sizes the page window around them.
    void Layout();

    UniqueWindowClass frameClass_, pluginClass_;
    UniqueWindow frame_;
    std::vector<Element> elements_;
};

}  // namespace vexo::pagehost
