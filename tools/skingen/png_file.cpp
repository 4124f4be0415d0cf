#include "tools/skingen/png_file.h"

#include "tools/skingen/raster.h"

#include <cwchar>
#include <vector>

namespace vexo::skingen {

namespace {

bool FindPngEncoder(CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (gp::GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, bytes, codecs) != Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

bool SavePng(Gdiplus::GpBitmap* bitmap, const std::wstring& path) {
    CLSID png{};
    if (!bitmap || !FindPngEncoder(&png)) return false;
    return gp::GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr) == Ok;
}

GdipBitmap LoadPng(const std::wstring& path) {
    Gdiplus::GpBitmap* file = nullptr;
    if (gp::GdipCreateBitmapFromFile(path.c_str(), &file) != Ok) return GdipBitmap();
    GdipBitmap fileBitmap(file);
    ImageSize size = GetImageSize(file);
    GdipBitmap copy = NewBitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!copy || !CopyPixels(file, copy.get(), 0, 0)) return GdipBitmap();
    return copy;
}

}  // namespace vexo::skingen
