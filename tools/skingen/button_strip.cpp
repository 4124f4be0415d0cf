/*
 * Builds button images out of state frames. For each state a Look gives the colours, PlateLayer
 * paints the background, and for icon buttons GlyphLayer paints the glyph on a bitmap of its own,
 * which Over then lays on the plate. The frames are joined in the order of State, with the hit
 * frame as the fifth. The check-box grid uses none of these layers and draws its twelve cells on
 * one canvas. A frame that cannot be made, or a glyph that cannot be laid on, ends the build with
 * an empty bitmap instead of a partial strip.
 */
#include "tools/skingen/button_strip.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

// The values index the colour tables and set the frame order, so a state added or moved here must
// be matched in each table below. kStateCount doubles as the index of the hit frame.
enum State { kNormal, kHover, kPressed, kDisabled, kStateCount };

struct Look {
    ARGB plate = 0;   // 0: no plate
    ARGB border = 0;  // 0: no border
    // Colour of the glyph, alpha included. Plate buttons leave it 0, since PlateLayer does not
    // read it.
    ARGB ink = 0;
};

// Boxed buttons take their colours from the state alone, so tone has no effect on them. Otherwise
// tone changes the ink at rest and on hover, while pressed and disabled use the same inks for both
// tones.
Look IconLook(Tone tone, Backdrop backdrop, int state) {
    Look look;
    if (backdrop == Backdrop::Boxed) {
        static const ARGB plates[] = {0xE0121418, kAccent, kAccentDark, 0x80121418};
        static const ARGB borders[] = {0x40FFFFFF, 0, 0, 0x1FFFFFFF};
        static const ARGB inks[] = {kInk, 0xFFFFFFFF, 0xFFFFFFFF, kInkDisabled};
        look.plate = plates[state];
        look.border = borders[state];
        look.ink = inks[state];
        return look;
    }
    static const ARGB plainInks[] = {kInk, kInkHover, kInkPressed, kInkDisabled};
    static const ARGB activeInks[] = {kInkActive, kInkActiveHover, kInkPressed, kInkDisabled};
    look.ink = (tone == Tone::Active ? activeInks : plainInks)[state];
    // At rest and when disabled the plate stays 0, and PlateLayer then gives a blank layer that
    // the glyph is still laid on.
    if (state == kHover) look.plate = kBackdropHover;
    if (state == kPressed) look.plate = kBackdropPressed;
    return look;
}

// A rounded plate, optionally with a one-pixel border inside its edge.
GdipBitmap PlateLayer(int w, int h, const Look& look, float inset, float radius) {
    Canvas canvas(w, h);
    if (!canvas.ok()) return GdipBitmap();
    const float x = inset, y = inset, pw = w - 2 * inset, ph = h - 2 * inset;
    if (look.border) {
        GdipPath outer = RoundRectPath(x, y, pw, ph, radius);
        Fill(canvas.g(), outer.get(), look.border);
        GdipPath inner = RoundRectPath(x + 1, y + 1, pw - 2, ph - 2, radius - 1);
        // Plate and border may both be translucent, so the border colour is cut out of the middle
        // before the plate goes in. Without this a 0x14FFFFFF plate would show the 0x4DFFFFFF
        // border colour through its whole area.
        Erase(canvas.g(), inner.get());
        Fill(canvas.g(), inner.get(), look.plate);
    } else if (look.plate) {
        GdipPath plate = RoundRectPath(x, y, pw, ph, radius);
        Fill(canvas.g(), plate.get(), look.plate);
    }
    return canvas.Finish();
}

// The glyph drawn opaque, then made as translucent as its ink says, so
// overlapping strokes never show through each other.
GdipBitmap GlyphLayer(int w, int h, GlyphPainter glyph, ARGB ink) {
    Canvas canvas(w, h);
    if (!canvas.ok()) return GdipBitmap();
    glyph(canvas.g(), ink | 0xFF000000u, static_cast<float>(w), static_cast<float>(h));
    GdipBitmap layer = canvas.Finish();
    // Puts back the alpha that was forced to 255 for drawing: an ink with alpha 0x80 gives 128 /
    // 255, so the whole layer is kept at about half strength.
    const float alpha = static_cast<float>(ink >> 24) / 255.0f;
    if (layer && alpha < 1.0f) MultiplyAlpha(layer.get(), alpha);
    return layer;
}

// An empty layer counts as failure too, so the caller needs no check of its own for the glyph.
bool Over(const GdipBitmap& base, const GdipBitmap& layer) {
    GdipGraphics g = GraphicsFor(base.get());
    return g && layer && Blit(g.get(), layer.get(), 0, 0);
}

// The hit frame is opaque everywhere: the whole cell takes the mouse.
GdipBitmap HitFrame(int w, int h) {
    GdipBitmap frame = NewBitmap(w, h);
    GdipGraphics g = GraphicsFor(frame.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 0, 0, static_cast<float>(w), static_cast<float>(h), kHitMask);
    return frame;
}

}  // namespace

GdipBitmap IconButtonStrip(int frameWidth, int frameHeight, GlyphPainter glyph, Tone tone, Backdrop backdrop) {
    GdipBitmap frames[kStateCount + 1];
    // The hover plate keeps 2 pixels clear of the frame edge: in a 28-pixel frame it runs from 2
    // to 26. A boxed plate reaches the edge.
    const float inset = backdrop == Backdrop::Boxed ? 0.0f : 2.0f;
    const float radius = backdrop == Backdrop::Boxed ? 3.0f : 5.0f;
    for (int state = 0; state < kStateCount; ++state) {
        const Look look = IconLook(tone, backdrop, state);
        frames[state] = PlateLayer(frameWidth, frameHeight, look, inset, radius);
        GdipBitmap ink = GlyphLayer(frameWidth, frameHeight, glyph, look.ink);
        // The plate is tested first, so Over is not given an empty base.
        if (!frames[state] || !Over(frames[state], ink)) return GdipBitmap();
    }
    frames[kStateCount] = HitFrame(frameWidth, frameHeight);
    return JoinHorizontally(frames, kStateCount + 1);
}

GdipBitmap PlateButtonStrip(int frameWidth, int frameHeight, Plate plate) {
    // With border 0 the primary looks take PlateLayer's plain branch; the secondary ones get an
    // outline around a translucent middle.
    static const Look primary[] = {{kAccent, 0, 0}, {kAccentLight, 0, 0}, {kAccentDark, 0, 0}, {0xFF363B43, 0, 0}};
    static const Look secondary[] = {{0x14FFFFFF, 0x4DFFFFFF, 0},
                                     {0x26FFFFFF, 0x8CFFFFFF, 0},
                                     {0x0DFFFFFF, kAccent, 0},
                                     {0x0AFFFFFF, 0x1FFFFFFF, 0}};
    GdipBitmap frames[kStateCount + 1];
    for (int state = 0; state < kStateCount; ++state) {
        const Look& look = (plate == Plate::Primary ? primary : secondary)[state];
        frames[state] = PlateLayer(frameWidth, frameHeight, look, 0.0f, 3.0f);
        if (!frames[state]) return GdipBitmap();
    }
    frames[kStateCount] = HitFrame(frameWidth, frameHeight);
    return JoinHorizontally(frames, kStateCount + 1);
}

GdipBitmap CheckBoxGrid(int cell) {
    enum Mark { kUnchecked, kChecked, kHalf };
    static const ARGB emptyBorder[] = {0xFF5C646F, kAccent, kAccentDark, 0xFF353A42};
    static const ARGB emptyFill[] = {kField, kField, 0xFF18212C, 0xFF121418};
    static const ARGB markedFill[] = {kAccent, kAccentLight, kAccentDark, 0xFF3A3F47};
    static const ARGB markInk[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFDDE9F7, 0xFF8A929C};

    Canvas canvas(cell * 4, cell * 3);
    if (!canvas.ok()) return GdipBitmap();
    Gdiplus::GpGraphics* g = canvas.g();
    const float box = cell - 2.0f;  // one pixel of air on every side
    for (int mark = kUnchecked; mark <= kHalf; ++mark) {
        for (int state = 0; state < kStateCount; ++state) {
            // With a cell of 14, the pressed, checked box starts at (29, 15) and is 12 wide. It
            // ends at 41, one pixel before the next cell at 42.
            const float x = static_cast<float>(state * cell) + 1, y = static_cast<float>(mark * cell) + 1;
            GdipPath outer = RoundRectPath(x, y, box, box, 2.5f);
            if (mark == kUnchecked) {
                Fill(g, outer.get(), emptyBorder[state]);
                GdipPath inner = RoundRectPath(x + 1, y + 1, box - 2, box - 2, 1.5f);
                Erase(g, inner.get());
                Fill(g, inner.get(), emptyFill[state]);
                continue;
            }
            Fill(g, outer.get(), markedFill[state]);
            // A cell of 14 gives u = 1 and a cell of 20 gives u = 1.5. The mark's points scale
            // with the box, but its stroke stays 1.6 pixels wide.
            const float u = box / 12.0f;  // marks are drawn on a 12-unit box
            if (mark == kChecked)
                Polyline(g, {{x + 3.0f * u, y + 6.2f * u}, {x + 5.2f * u, y + 8.4f * u}, {x + 9.0f * u, y + 3.8f * u}},
                         markInk[state], 1.6f);
            else
                Line(g, {x + 3.5f * u, y + 6.0f * u}, {x + 8.5f * u, y + 6.0f * u}, markInk[state], 1.6f);
        }
    }
    return canvas.Finish();
}

}  // namespace vexo::skingen
