// A real top-level window for the engine to draw into, and its pixels read
// back (what the screen shows) and saved as PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::test {

class TestWindow {
public:
    TestWindow(int clientWidth, int clientHeight);
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow();
    HWND get() const { return window_; }
    // Handles the window's pending messages.
    void Pump();

private:
    HWND window_ = nullptr;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top row first
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The window's client area as it is on the screen.
bool CaptureClient(HWND window, Pixels* out);
// Fills the client area with one colour straight on the screen.
void PaintClient(HWND window, COLORREF color);
bool SavePng(const Pixels& pixels, const std::wstring& path);

}  // namespace vexo::test
