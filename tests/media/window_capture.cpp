/*
 * Gives the media tests a visible window, reads its client area back as pixels and saves those as
 * PNG. The window procedure draws nothing, so what appears there comes from the engine or from
 * PaintClient. CaptureClient copies the window's DC into a 32-bit bitmap and on into a Pixels,
 * which SavePng hands to GDI+. Posted messages wait until they are fetched, so tests call Pump on
 * the thread that made the window.
 */
#include "tests/media/window_capture.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/gdi/image_codec.h"

#include <cwchar>

namespace vexo::test {

namespace {
const wchar_t kClass[] = L"VexoMediaTestWindow";

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The engine paints the picture; the window itself paints nothing.
    if (message == WM_ERASEBKGND) return 1;
    // BeginPaint and EndPaint mark the window as painted. Without them Windows would keep
    // producing WM_PAINT and the loop in Pump would not end.
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        ::BeginPaint(window, &ps);
        ::EndPaint(window, &ps);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

TestWindow::TestWindow(int clientWidth, int clientHeight) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassW(&wc);
    // The requested size is the client area; AdjustWindowRect grows it by the borders and caption,
    // so the left and top become negative and differences are used below.
    RECT r{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = ::CreateWindowExW(0, kClass, L"media test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                wc.hInstance, nullptr);
    Pump();
}

TestWindow::~TestWindow() {
    if (window_) ::DestroyWindow(window_);
}

void TestWindow::Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool CaptureClient(HWND window, Pixels* out) {
    RECT client{};
    ::GetClientRect(window, &client);
    int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return false;
    WindowDC screen(window);
    MemoryDC memory(screen.get());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, matching the row order that Pixels::At relies
    // on.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen || !memory || !bitmap) return false;
    SelectedObject selected(memory.get(), bitmap.get());
    if (!::BitBlt(memory.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY)) return false;
    ::GdiFlush();
    out->width = w;
    out->height = h;
    const auto* p = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so the picture is one run of w * h values. The
    // GdiFlush above ensures the copy is finished before memory is read.
    out->argb.assign(p, p + static_cast<size_t>(w) * h);
    // GDI does not maintain the alpha byte; it is set to opaque so the PNG is not transparent.
    for (uint32_t& px : out->argb) px |= 0xFF000000u;
    return true;
}

void PaintClient(HWND window, COLORREF color) {
    RECT client{};
    ::GetClientRect(window, &client);
    WindowDC dc(window);
    UniqueBrush brush(::CreateSolidBrush(color));
    ::FillRect(dc.get(), &client, brush.get());
}

bool SavePng(const Pixels& pixels, const std::wstring& path) {
    // Declared before the bitmap so that GDI+ shuts down after the bitmap is released.
    GdiplusSession session;
    if (!session.Start()) return false;
    Gdiplus::GpBitmap* raw = nullptr;
    // GDI+ uses this pixel memory in place, so `pixels` must outlive the bitmap.
    if (gp::GdipCreateBitmapFromScan0(pixels.width, pixels.height, pixels.width * 4,
                                      PixelFormat32bppARGB,
                                      reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.argb.data())),
                                      &raw) != Gdiplus::Ok)
        return false;
    GdipBitmap bitmap(raw);
    return vexo::SavePng(bitmap.get(), path);
}

}  // namespace vexo::test
