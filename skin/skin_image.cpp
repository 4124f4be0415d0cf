#include "skin/skin_image.h"

namespace vexo {

GdipBitmap NewArgbBitmap(int width, int height) {
    if (width < 1 || height < 1) return GdipBitmap();
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
        return GdipBitmap();
    return GdipBitmap(bitmap);
}

GdipBitmap CopyArgbBitmap(Gdiplus::GpBitmap* source) {
    ImageSize size = GetImageSize(source);
    GdipBitmap copy = NewArgbBitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!copy) return copy;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(copy.get(), &raw) != Ok) return GdipBitmap();
    GdipGraphics graphics(raw);
    if (gp::GdipDrawImageRectI(graphics.get(), source, 0, 0, static_cast<INT>(size.width),
                               static_cast<INT>(size.height)) != Ok)
        return GdipBitmap();
    return copy;
}

bool LoadSkinImage(const std::wstring& path, GdipBitmap& dest) {
    if (path.empty()) return false;
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromFile(path.c_str(), &raw) != Ok) return false;
    GdipBitmap file(raw);  // released here, which closes the file
    ImageSize size = GetImageSize(file.get());
    if (size.width == 0 || size.height == 0) return false;
    GdipBitmap copy = CopyArgbBitmap(file.get());
    if (!copy) return false;
    dest = std::move(copy);
    return true;
}

}  // namespace vexo
