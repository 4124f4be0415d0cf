/*
 * Composes the 200 by 64 logo from two layers of equal size. MakeLogo paints the tile and its play
 * mark on one canvas, has Word draw the letters on another, and blits the second over the first.
 * Both use the same coordinates, so the blit needs no offset.
 */
#include "tools/skingen/logo.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

constexpr int kWidth = 200, kHeight = 64;
constexpr float kStroke = 5.5f;
constexpr float kTop = 21, kBase = 43;  // x-height of the letters
constexpr ARGB kWordInk = 0xFFE3E7EC;

void Tile(Gdiplus::GpGraphics* g) {
    GdipPath tile = RoundRectPath(6, 10, 44, 44, 12);
    // The gradient runs from 10 to 54, exactly the tile's top and bottom edges, so moving or
    // resizing the tile means changing these points too.
    Gdiplus::PointF a(0, 10), b(0, 54);
    Gdiplus::GpLineGradient* raw = nullptr;
    if (gp::GdipCreateLineBrush(&a, &b, kAccentLight, kAccentDark, Gdiplus::WrapModeTileFlipXY, &raw) != Ok) return;
    GdipBrush gradient(raw);
    gp::GdipFillPath(g, gradient.get(), tile.get());
    GdipPath play = RoundedPolygonPath({{22, 21}, {38, 32}, {22, 43}}, 3.0f);
    Fill(g, play.get(), 0xFFFFFFFF);
}

// Letters in a layer of their own: their round-capped strokes overlap.
GdipBitmap Word() {
    Canvas canvas(kWidth, kHeight);
    if (!canvas.ok()) return GdipBitmap();
    Gdiplus::GpGraphics* g = canvas.g();
    // With the values above, mid is 32 and r is 11; 32 is also the vertical centre of the tile.
    const float mid = (kTop + kBase) / 2, r = (kBase - kTop) / 2;
    Polyline(g, {{66, kTop}, {76.5f, kBase}, {87, kTop}}, kWordInk, kStroke);     // v
    Line(g, {97, mid}, {97 + 2 * r, mid}, kWordInk, kStroke);                    // e: bar
    // Starts at the right end of the bar and sweeps backwards over the top; the 55 degrees left
    // out form the opening at the lower right.
    Arc(g, 97 + r, mid, r, 0, -305, kWordInk, kStroke);                          // e: bowl
    Line(g, {132, kTop}, {151, kBase}, kWordInk, kStroke);                       // x
    Line(g, {151, kTop}, {132, kBase}, kWordInk, kStroke);
    Ring(g, 173, mid, r, kWordInk, kStroke);                                     // o
    return canvas.Finish();
}

}  // namespace

GdipBitmap MakeLogo() {
    Canvas canvas(kWidth, kHeight);
    if (!canvas.ok()) return GdipBitmap();
    Tile(canvas.g());
    GdipBitmap logo = canvas.Finish();
    GdipBitmap word = Word();
    GdipGraphics g = GraphicsFor(logo.get());
    // Without the word layer the result is empty, so a tile alone is never returned as the logo.
    if (!g || !word || !Blit(g.get(), word.get(), 0, 0)) return GdipBitmap();
    return logo;
}

}  // namespace vexo::skingen
