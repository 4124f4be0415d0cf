#include "tools/skingen/seek_images.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

constexpr int kStripWidth = 4;
constexpr int kImageHeight = kSeekMiniHeight + kSeekHeight;
constexpr int kBigBandTop = 4, kBigBandRows = 4;
constexpr int kMiniBandTop = 2, kMiniBandRows = 2;

// A strip whose band is `colour` in both looks.
GdipBitmap BandStrip(int width, ARGB colour) {
    GdipBitmap strip = NewBitmap(width, kImageHeight);
    GdipGraphics g = GraphicsFor(strip.get());
    if (!g) return GdipBitmap();
    const float w = static_cast<float>(width);
    FillRect(g.get(), 0, kBigBandTop, w, kBigBandRows, colour);
    FillRect(g.get(), 0, kSeekMiniHeight + kMiniBandTop, w, kMiniBandRows, colour);
    return strip;
}

}  // namespace

GdipBitmap MakeSeekTrack() { return BandStrip(kStripWidth, kTrack); }
GdipBitmap MakeSeekPlayed() { return BandStrip(kStripWidth, kAccent); }
GdipBitmap MakeSeekPlayedEnd() { return BandStrip(kStripWidth, kAccent); }

GdipBitmap MakeSeekDownloaded() {
    GdipBitmap strip = NewBitmap(kStripWidth, kSeekMiniHeight);
    GdipGraphics g = GraphicsFor(strip.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 0, kSeekMiniHeight / 2, kStripWidth, kSeekMiniHeight / 2, kTrackDownloaded);
    return strip;
}

GdipBitmap MakeSeekSkipMark() {
    // A 2-pixel tick that stands out of the big band by two rows each way,
    // and a short amber piece of the line in the mini look.
    GdipBitmap mark = NewBitmap(6, kImageHeight);
    GdipGraphics g = GraphicsFor(mark.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 2, kBigBandTop - 2, 2, kBigBandRows + 4, kAmber);
    FillRect(g.get(), 1, kSeekMiniHeight + kMiniBandTop, 4, kMiniBandRows, kAmber);
    return mark;
}

GdipBitmap MakeRoundThumb() {
    constexpr int kFrame = 12;
    Canvas canvas(kFrame * 5, kFrame);
    if (!canvas.ok()) return GdipBitmap();
    Gdiplus::GpGraphics* g = canvas.g();
    const float c = kFrame / 2.0f;
    struct Ring {
        ARGB outer;
        ARGB inner;
        float innerRadius;
    };
    // Normal: white with a dark rim that keeps it apart from the band;
    // hovered: an accent ring; pressed: a deeper ring and a smaller core;
    // disabled: flat grey; hit: the whole disc.
    static const Ring rings[] = {{kThumbRim, kThumb, 5.0f},
                                 {kAccent, kThumb, 4.0f},
                                 {kAccentDark, kThumb, 3.0f},
                                 {0, 0xFF6B7280, 5.0f},
                                 {kHitMask, kHitMask, 6.0f}};
    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i * kFrame) + c;
        if (rings[i].outer) {
            GdipPath outer = CirclePath(x, c, c);
            Fill(g, outer.get(), rings[i].outer);
        }
        GdipPath inner = CirclePath(x, c, rings[i].innerRadius);
        Erase(g, inner.get());
        Fill(g, inner.get(), rings[i].inner);
    }
    return canvas.Finish();
}

}  // namespace vexo::skingen
