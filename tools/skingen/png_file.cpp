/*
 * Decodes an image file through GDI+ and copies its pixels into a fresh ARGB bitmap; a failure at
 * any step gives an empty result.
 */
#include "tools/skingen/png_file.h"
#include "platform/gdi/image_codec.h"

#include "tools/skingen/raster.h"

#include <cwchar>
#include <vector>

namespace vexo::skingen {

GdipBitmap LoadPng(const std::wstring& path) {
    Gdiplus::GpBitmap* file = nullptr;
    if (gp::GdipCreateBitmapFromFile(path.c_str(), &file) != Ok) return GdipBitmap();
    // Takes ownership at once, so that each return below releases the bitmap bound to the file.
    GdipBitmap fileBitmap(file);
    ImageSize size = GetImageSize(file);
    GdipBitmap copy = NewBitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!copy || !CopyPixels(file, copy.get(), 0, 0)) return GdipBitmap();
    return copy;
}

}  // namespace vexo::skingen
