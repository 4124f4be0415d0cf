/*
 * Creates ARGB bitmaps and works on them in two ways: directly on locked pixels, or through a GDI+
 * graphics object. Creating, shrinking, copying and alpha scaling go through LockedPixels, whose
 * scope decides how long a bitmap stays locked. Its ok() has to be checked before a row is
 * touched. Pixels hold straight, not premultiplied, alpha, so averaging has to weight colours by
 * alpha itself. Failures come back as an empty object or false.
 */
#include "tools/skingen/raster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vexo::skingen {

namespace {

// Locks a whole bitmap as 32-bit ARGB and unlocks it when it goes.
class LockedPixels {
public:
    // A bitmap without width or height is never locked; ok() then stays false and the destructor
    // has nothing to unlock.
    LockedPixels(Gdiplus::GpBitmap* bitmap, UINT mode) : bitmap_(bitmap) {
        ImageSize size = GetImageSize(bitmap);
        Gdiplus::GpRect rect(0, 0, static_cast<INT>(size.width), static_cast<INT>(size.height));
        locked_ = size.width && size.height &&
                  gp::GdipBitmapLockBits(bitmap, &rect, mode, PixelFormat32bppARGB, &data_) == Ok;
    }
    // A copy would unlock the same bitmap a second time.
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;
    ~LockedPixels() {
        if (locked_) gp::GdipBitmapUnlockBits(bitmap_, &data_);
    }
    bool ok() const { return locked_; }
    int width() const { return static_cast<int>(data_.Width); }
    int height() const { return static_cast<int>(data_.Height); }
    // Stride counts bytes and can be negative for bottom-up bitmaps, so the offset is added to a
    // byte pointer before the cast to pixels.
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data_.Scan0) + y * data_.Stride);
    }

private:
    Gdiplus::GpBitmap* bitmap_;
    Gdiplus::BitmapData data_{};
    bool locked_ = false;
};

}  // namespace

// With a stride of 0 and no buffer, GDI+ allocates and owns the pixel memory. The pixels are then
// zeroed by hand, so callers can rely on a transparent start.
GdipBitmap NewBitmap(int width, int height) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (width <= 0 || height <= 0 ||
        gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
        return GdipBitmap();
    GdipBitmap owned(bitmap);
    LockedPixels pixels(bitmap, Gdiplus::ImageLockModeWrite);
    if (!pixels.ok()) return GdipBitmap();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) pixels.row(y)[x] = 0;
    return owned;
}

GdipBitmap BoxShrink(Gdiplus::GpBitmap* big, int scale) {
    ImageSize size = GetImageSize(big);
    // The sign test comes first: it keeps a zero scale out of the divisions and a negative one
    // from turning into a huge unsigned number.
    if (scale <= 0 || size.width % scale || size.height % scale) return GdipBitmap();
    const int w = static_cast<int>(size.width) / scale;
    const int h = static_cast<int>(size.height) / scale;
    GdipBitmap small = NewBitmap(w, h);
    if (!small) return small;
    LockedPixels from(big, Gdiplus::ImageLockModeRead);
    // Declared after small, so on a failure return the lock is released before the bitmap it
    // points to.
    LockedPixels to(small.get(), Gdiplus::ImageLockModeWrite);
    if (!from.ok() || !to.ok()) return GdipBitmap();
    const uint64_t samples = static_cast<uint64_t>(scale) * scale;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < scale; ++sy) {
                const uint32_t* row = from.row(y * scale + sy) + x * scale;
                for (int sx = 0; sx < scale; ++sx) {
                    const uint32_t p = row[sx];
                    const uint32_t pa = p >> 24;
                    a += pa;
                    // Weighting by alpha keeps transparent samples from darkening the colour. With
                    // scale 4, eight opaque white and eight empty samples give a = 2040, so alpha
                    // is (2040 + 8) / 16 = 128 while red is still 255.
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            uint32_t out = 0;
            if (a) {
                // Rounded averages: alpha over the samples, colour over the coverage.
                const uint32_t oa = static_cast<uint32_t>((a + samples / 2) / samples);
                const uint32_t orr = static_cast<uint32_t>((r + a / 2) / a);
                const uint32_t og = static_cast<uint32_t>((g + a / 2) / a);
                const uint32_t ob = static_cast<uint32_t>((b + a / 2) / a);
                // A faint sum can round to zero alpha, for example a = 7 over 16 samples; the
                // pixel then stays entirely zero and carries no hidden colour.
                if (oa) out = (oa << 24) | (orr << 16) | (og << 8) | ob;
            }
            to.row(y)[x] = out;
        }
    }
    return small;
}

GdipGraphics GraphicsFor(Gdiplus::GpBitmap* bitmap) {
    Gdiplus::GpGraphics* g = nullptr;
    if (!bitmap || gp::GdipGetImageGraphicsContext(bitmap, &g) != Ok) return GdipGraphics();
    return GdipGraphics(g);
}

// A first pass measures and a second one copies. The strip is as tall as the tallest frame;
// shorter frames sit at the top with transparent rows below. One frame without width fails the
// whole strip, and a count of 0 gives an empty bitmap because NewBitmap refuses a zero size.
GdipBitmap JoinHorizontally(const GdipBitmap* frames, int count) {
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        ImageSize size = GetImageSize(frames[i].get());
        if (!size.width) return GdipBitmap();
        width += static_cast<int>(size.width);
        height = std::max(height, static_cast<int>(size.height));
    }
    GdipBitmap strip = NewBitmap(width, height);
    int x = 0;
    for (int i = 0; strip && i < count; ++i) {
        if (!CopyPixels(frames[i].get(), strip.get(), x, 0)) return GdipBitmap();
        x += static_cast<int>(GetImageSize(frames[i].get()).width);
    }
    return strip;
}

bool CopyPixels(Gdiplus::GpBitmap* source, Gdiplus::GpBitmap* target, int x, int y) {
    LockedPixels from(source, Gdiplus::ImageLockModeRead);
    // The read flag matters although pixels are only written: without it the locked buffer need
    // not hold the old contents, and target pixels outside the copied area could be lost.
    LockedPixels to(target, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
    if (!from.ok() || !to.ok()) return false;
    for (int sy = 0; sy < from.height(); ++sy) {
        const int ty = y + sy;
        // Clipping is done pixel by pixel, so negative positions work: x = -2 drops the first two
        // source columns. A copy that misses the target altogether still returns true.
        if (ty < 0 || ty >= to.height()) continue;
        for (int sx = 0; sx < from.width(); ++sx) {
            const int tx = x + sx;
            if (tx >= 0 && tx < to.width()) to.row(ty)[tx] = from.row(sy)[sx];
        }
    }
    return true;
}

bool MultiplyAlpha(Gdiplus::GpBitmap* bitmap, float factor) {
    LockedPixels pixels(bitmap, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
    if (!pixels.ok()) return false;
    for (int y = 0; y < pixels.height(); ++y) {
        uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Rounds to nearest: 255 at factor 0.5 becomes 128. The factor must not exceed 1, or
            // the result outgrows eight bits and the shift cuts its top off.
            const uint32_t a = static_cast<uint32_t>((row[x] >> 24) * factor + 0.5f);
            row[x] = a ? (a << 24) | (row[x] & 0x00FFFFFF) : 0;
        }
    }
    return true;
}

bool Blit(Gdiplus::GpGraphics* g, Gdiplus::GpBitmap* source, int x, int y) {
    ImageSize size = GetImageSize(source);
    return BlitPart(g, source, 0, 0, static_cast<int>(size.width), static_cast<int>(size.height), x, y);
}

bool BlitPart(Gdiplus::GpGraphics* g, Gdiplus::GpBitmap* source, int sx, int sy, int sw, int sh, int x, int y) {
    if (sw <= 0 || sh <= 0) return true;
    // Same size both ways: nearest neighbour keeps every pixel as drawn.
    gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
    // Makes GDI+ sample at pixel centres; with the default offset, nearest neighbour can pick
    // pixels half a position off. Both modes stay set on g after the call.
    gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
    return gp::GdipDrawImageRectRectI(g, source, x, y, sw, sh, sx, sy, sw, sh, Gdiplus::UnitPixel, nullptr,
                                      nullptr, nullptr) == Ok;
}

}  // namespace vexo::skingen
