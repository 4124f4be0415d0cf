/*
 * Turns one JPEG held in memory into 32-bit pixels. The size is read from the header first, then
 * the bytes are copied into a stream for GDI+, and the decoded rows are copied into the Picture.
 * GDI+ must already be started, and *out is written only once the decoded bitmap has been locked.
 */
#include "standins/media/jpeg_codec.h"

#include "standins/media/jpeg_probe.h"

#include "platform/com.h"
#include "platform/gdi/gdiplus_object.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace vexo::media {

namespace {
ComRef<IStream> StreamOver(const std::string& bytes) {
    // CreateStreamOnHGlobal needs a movable block, which has to be locked to get an address for
    // the copy.
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory) return {};
    void* data = ::GlobalLock(memory.get());
    if (!data) return {};
    std::memcpy(data, bytes.data(), bytes.size());
    ::GlobalUnlock(memory.get());
    ComRef<IStream> stream;
    // TRUE makes the stream free the block, but only if creation succeeds; until release() below,
    // the local handle still owns it.
    if (FAILED(::CreateStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return {};
    memory.release();  // the stream frees it now
    return stream;
}

}  // namespace

bool DecodeJpeg(const std::string& jpeg, int expectWidth, int expectHeight, Picture* out) {
    int w = 0, h = 0;
    if (!ProbeJpegSize(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), &w, &h) ||
        w != expectWidth || h != expectHeight)
        return false;
    // Declared before the bitmap and so destroyed after it: GDI+ may read from the stream for as
    // long as the bitmap lives.
    ComRef<IStream> stream = StreamOver(jpeg);
    if (!stream) return false;
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.get(), &raw) != Gdiplus::Ok) return false;
    GdipBitmap bitmap(raw);
    UINT width = 0, height = 0;
    // The decoder's own size must match too, because the row copy below relies on the expected
    // one.
    if (gp::GdipGetImageWidth(bitmap.get(), &width) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(bitmap.get(), &height) != Gdiplus::Ok ||
        static_cast<int>(width) != expectWidth || static_cast<int>(height) != expectHeight)
        return false;

    Gdiplus::GpRect all(0, 0, expectWidth, expectHeight);
    Gdiplus::BitmapData locked{};
    if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead,
                               PixelFormat32bppRGB, &locked) != Gdiplus::Ok)
        return false;
    out->width = expectWidth;
    out->height = expectHeight;
    out->pixels.resize(static_cast<size_t>(expectWidth) * expectHeight);
    for (int y = 0; y < expectHeight; ++y) {
        // Stride is the distance between rows in bytes and can be negative, so each row's address
        // is worked out with signed arithmetic.
        const auto* row = static_cast<const unsigned char*>(locked.Scan0) +
                          static_cast<ptrdiff_t>(locked.Stride) * y;
        std::memcpy(&out->pixels[static_cast<size_t>(y) * expectWidth], row,
                    static_cast<size_t>(expectWidth) * 4);
    }
    gp::GdipBitmapUnlockBits(bitmap.get(), &locked);
    return true;
}

}  // namespace vexo::media
