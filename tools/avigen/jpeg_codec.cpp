/*
 * Decodes image bytes held in memory into a plain pixel array, and reads the frame number back out
 * of such an array. The bytes pass through a global memory block and a COM stream to GDI+, whose
 * pixels are then copied out, so the result needs no live GDI+ session.
 */
#include "tools/avigen/jpeg_codec.h"

#include "tools/avigen/frame_mark.h"

#include "platform/com.h"

#include <cstring>
#include <cwchar>

namespace vexo::avigen {

bool DecodePicture(const std::string& bytes, Picture* out) {
    // Declared first so that it is destroyed last, after the bitmap and the stream.
    GdiplusSession session;
    if (!session.Start() || bytes.empty()) return false;
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory) return false;
    void* data = ::GlobalLock(memory.get());
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    ::GlobalUnlock(memory.get());
    ComRef<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return false;
    memory.release();  // the stream frees it now

    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.get(), &raw) != Gdiplus::Ok) return false;
    // Being declared after the stream, the bitmap is disposed before it; GDI+ may still read from
    // the stream while the bitmap lives.
    GdipBitmap bitmap(raw);
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(bitmap.get(), &width);
    gp::GdipGetImageHeight(bitmap.get(), &height);
    if (width == 0 || height == 0) return false;

    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData locked{};
    if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead,
                               PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        return false;
    // Nothing is written to the result before this point, so a false return leaves it untouched.
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->argb.resize(static_cast<size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
        // Rows are copied singly because the stride is GDI+'s choice, while the result is tightly
        // packed.
        const auto* row = static_cast<const unsigned char*>(locked.Scan0) +
                          static_cast<ptrdiff_t>(locked.Stride) * y;
        std::memcpy(&out->argb[static_cast<size_t>(y) * width], row, width * 4);
    }
    gp::GdipBitmapUnlockBits(bitmap.get(), &locked);
    return true;
}

int ReadFrameMark(const Picture& picture) {
    if (picture.argb.empty()) return -1;
    // A 32-bit ARGB value lies in memory as B,G,R,A on little-endian Windows, the order the reader
    // expects.
    return ReadFrameMark(reinterpret_cast<const uint8_t*>(picture.argb.data()),
                         static_cast<ptrdiff_t>(picture.width) * 4, picture.width, picture.height,
                         4);
}

}  // namespace vexo::avigen
