/*
 * Draws small skin images in code and returns each as a bitmap, empty when its canvas or graphics
 * object cannot be made. Plain rectangles go straight into a bitmap of the final size, while
 * curved pieces are painted on a Canvas and handed over by Finish. Strips with several frames put
 * them side by side from the left, so a frame's index times its width gives its left edge.
 */
#include "tools/skingen/panel_images.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/glyphs.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

GdipBitmap Sign(int size, void (*paint)(Gdiplus::GpGraphics*, ARGB, float, float), ARGB ink) {
    Canvas canvas(size, size);
    if (!canvas.ok()) return GdipBitmap();
    paint(canvas.g(), ink, static_cast<float>(size), static_cast<float>(size));
    return canvas.Finish();
}

}  // namespace

// A failed NewBitmap needs no check of its own, since GraphicsFor turns a null bitmap into an
// empty graphics. With a height of 22 the fill covers rows 0 to 20 and row 21 stays transparent.
GdipBitmap MakeComboField() {
    GdipBitmap field = NewBitmap(kComboWidth, kComboHeight);
    GdipGraphics g = GraphicsFor(field.get());
    if (!g) return GdipBitmap();
    // The drop-down frames (left, top, width, height - 1); fill the same.
    FillRect(g.get(), 0, 0, kComboWidth, kComboHeight - 1, kField);
    return field;
}

GdipBitmap MakeComboDrop() {
    constexpr int w = 16, h = 18;
    Canvas canvas(w * 5, h);
    if (!canvas.ok()) return GdipBitmap();
    Gdiplus::GpGraphics* g = canvas.g();
    static const ARGB inks[] = {0xFFB9C1CB, 0xFFFFFFFF, kAccentLight, 0x4DB9C1CB};
    for (int i = 0; i < 4; ++i) {
        // Starts from scratch for each frame, or the offsets would add up. Both calls prepend, so
        // a point is moved first and scaled afterwards: x = 3 in frame 2 lands at (3 + 32) *
        // kSupersample.
        gp::GdipResetWorldTransform(g);
        gp::GdipScaleWorldTransform(g, kSupersample, kSupersample, Gdiplus::MatrixOrderPrepend);
        gp::GdipTranslateWorldTransform(g, static_cast<float>(i * w), 0, Gdiplus::MatrixOrderPrepend);
        if (i == 2)
            PaintChevronUp(g, inks[i], w, h);
        else
            PaintChevronDown(g, inks[i], w, h);
    }
    // Drops the offset left by frame 3, because the hit plate is placed by its position in the
    // whole strip (x = 64).
    gp::GdipResetWorldTransform(g);
    gp::GdipScaleWorldTransform(g, kSupersample, kSupersample, Gdiplus::MatrixOrderPrepend);
    FillRect(g, 4 * w, 0, w, h, kHitMask);
    return canvas.Finish();
}

GdipBitmap MakeSliderThumb() {
    constexpr int w = 12, h = 14;
    Canvas canvas(w * 5, h);
    if (!canvas.ok()) return GdipBitmap();
    Gdiplus::GpGraphics* g = canvas.g();
    static const ARGB rims[] = {0x66000000, kAccent, kAccentDark, 0, kHitMask};
    static const ARGB cores[] = {kThumb, kThumb, kThumb, 0xFF6B7280, kHitMask};
    static const float coreRadius[] = {4.5f, 3.5f, 2.5f, 4.5f, 5.5f};
    for (int i = 0; i < 5; ++i) {
        const float cx = i * w + w / 2.0f, cy = h / 2.0f;
        if (rims[i]) {
            GdipPath rim = CirclePath(cx, cy, 5.5f);
            Fill(g, rim.get(), rims[i]);
        }
        GdipPath core = CirclePath(cx, cy, coreRadius[i]);
        // Clears the rim's colour under the core, leaving a ring as wide as 5.5 minus the core
        // radius: 1 pixel in frame 0, 2 in frame 1, 3 in frame 2.
        Erase(g, core.get());
        Fill(g, core.get(), cores[i]);
    }
    return canvas.Finish();
}

GdipBitmap MakeSliderTrack() {
    GdipBitmap track = NewBitmap(4, 4);
    GdipGraphics g = GraphicsFor(track.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 0, 0, 4, 4, kTrack);
    return track;
}

GdipBitmap MakeInfoSign() { return Sign(16, PaintInfo, kTextMuted); }
GdipBitmap MakeShield() { return Sign(16, PaintShield, kAccent); }

}  // namespace vexo::skingen
