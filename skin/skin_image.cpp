/*
 * Makes the GDI+ bitmaps of the skin, either over the shared decoded pixels or with memory of
 * their own. LoadSkinImage joins the decoded file with BitmapOverPixels; the other functions
 * create, fill and copy bitmaps that may be changed. Failures come back as an empty bitmap or
 * false.
 */
#include "skin/skin_image.h"

#include <algorithm>

namespace vexo {

GdipBitmap NewArgbBitmap(int width, int height) {
    if (width < 1 || height < 1) return GdipBitmap();
    Gdiplus::GpBitmap* bitmap = nullptr;
    // With no pixel pointer GDI+ allocates the memory itself, and the stride of 0 is not used.
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
        return GdipBitmap();
    return GdipBitmap(bitmap);
}

bool FillArgbBitmap(Gdiplus::GpBitmap* bitmap, uint32_t colour) {
    ImageSize size = GetImageSize(bitmap);
    if (size.width == 0 || size.height == 0) return false;
    Gdiplus::GpRect all(0, 0, static_cast<INT>(size.width), static_cast<INT>(size.height));
    Gdiplus::BitmapData data = {};
    if (gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Ok)
        return false;
    for (UINT y = 0; y < size.height; ++y) {
        // Stride counts bytes and may be negative, hence the byte pointer and the signed
        // arithmetic.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + static_cast<INT_PTR>(y) * data.Stride);
        std::fill(row, row + size.width, colour);
    }
    gp::GdipBitmapUnlockBits(bitmap, &data);
    return true;
}

GdipBitmap CopyArgbBitmap(Gdiplus::GpBitmap* source) {
    ImageSize size = GetImageSize(source);
    GdipBitmap copy = NewArgbBitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!copy) return copy;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(copy.get(), &raw) != Ok) return GdipBitmap();
    GdipGraphics graphics(raw);
    // The size is given in pixels because GDI+ would otherwise scale the picture by its
    // resolution.
    if (gp::GdipDrawImageRectI(graphics.get(), source, 0, 0, static_cast<INT>(size.width),
                               static_cast<INT>(size.height)) != Ok)
        return GdipBitmap();
    return copy;
}

GdipBitmap BitmapOverPixels(const DecodedImage& image) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    // GDI+ wants a writable pointer; nothing ever writes through this one.
    BYTE* bits = reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.pixels.data()));
    // Rows follow each other without padding: 100 pixels make a stride of 400 bytes.
    if (gp::GdipCreateBitmapFromScan0(static_cast<INT>(image.width), static_cast<INT>(image.height),
                                      static_cast<INT>(image.width * 4), PixelFormat32bppARGB, bits, &bitmap) != Ok)
        return GdipBitmap();
    return GdipBitmap(bitmap);
}

bool LoadSkinImage(const std::wstring& path, GdipBitmap& dest) {
    std::shared_ptr<const DecodedImage> image = DecodedSkinImage(path);
    if (!image) return false;
    GdipBitmap bitmap = BitmapOverPixels(*image);
    if (!bitmap) return false;
    // Replaced only once the new bitmap exists, so a failure keeps the old picture.
    dest = std::move(bitmap);
    return true;
}

}  // namespace vexo
