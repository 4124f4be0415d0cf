/*
 * Repaints a window, copies its client area into a 32-bit bitmap with directly readable memory,
 * makes the pixels opaque and saves them as a PNG through GDI+. GDI and GDI+ work on the same
 * pixel memory, so the bitmap has to stay alive until the file is written.
 */
#include "tools/pagehost/page_picture.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/gdi/image_codec.h"

#include <cstdint>

namespace vexo::pagehost {

namespace {

// A 32-bit bitmap, top row first, whose pixels the caller can read.
HBITMAP MakePixels(HDC compatibleWith, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so bits points at the top left pixel and the GDI+
    // step can use a positive stride.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

bool SavePagePicture(HWND frame, const std::wstring& path) {
    if (!frame || !::IsWindow(frame)) return false;
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    ::GetClientRect(frame, &client);
    int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return false;
    WindowDC screen(frame);
    if (!screen) return false;
    MemoryDC memory(screen.get());
    if (!memory) return false;
    void* bits = nullptr;
    UniqueBitmap bitmap(MakePixels(memory.get(), width, height, &bits));
    if (!bitmap) return false;
    {
        // What the screen shows; PrintWindow when the copy fails.
        SelectedObject selected(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY) &&
            !::PrintWindow(frame, memory.get(), PW_CLIENTONLY))
            return false;
        ::GdiFlush();
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    // GDI copying gives no meaningful fourth byte, but the ARGB format reads it as alpha:
    // 0x00FFFFFF would be saved as transparent white, 0xFFFFFFFF is solid white.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) pixels[i] |= 0xFF000000u;  // opaque
    GdiplusSession session;
    if (!session.Start()) return false;
    Gdiplus::GpBitmap* picture = nullptr;
    // 32-bit rows need no padding, so 300 pixels take 1200 bytes. GDI+ keeps using this memory,
    // hence the owner of picture is declared after bitmap and session and is destroyed before
    // them.
    if (gp::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB, static_cast<BYTE*>(bits),
                                      &picture) != Ok)
        return false;
    GdipBitmap owned(picture);
    return SavePng(owned.get(), path);
}

}  // namespace vexo::pagehost
