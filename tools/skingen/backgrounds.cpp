/*
 * Draws the skin's background surfaces with GDI+. The strips share Tile, which stacks a gradient
 * between optional edge lines; the box and the panel are painted in layers on a Canvas, where
 * later fills cover earlier ones. An empty bitmap reports that no drawing surface could be made.
 */
#include "tools/skingen/backgrounds.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

// A tile: an optional top line, a vertical gradient, an optional bottom line.
GdipBitmap Tile(int width, int height, ARGB topLine, ARGB top, ARGB bottom, ARGB bottomLine) {
    GdipBitmap tile = NewBitmap(width, height);
    GdipGraphics g = GraphicsFor(tile.get());
    if (!g) return GdipBitmap();
    const float w = static_cast<float>(width);
    // A colour of 0 means no line, and the gradient takes over its row. The tool bar, 32 high with
    // both lines, gets 30 gradient rows from row 1; the note accent gets all 26.
    const float first = topLine ? 1.0f : 0.0f;
    const float last = bottomLine ? 1.0f : 0.0f;
    FillVerticalGradient(g.get(), 0, first, w, height - first - last, top, bottom);
    if (topLine) FillRect(g.get(), 0, 0, w, 1, topLine);
    if (bottomLine) FillRect(g.get(), 0, height - 1.0f, w, 1, bottomLine);
    return tile;
}

}  // namespace

GdipBitmap MakeControlBarBackground() {
    return Tile(8, kControlBarHeight, 0xFF2A2E35, kBarTop, kBarBottom, 0);
}

GdipBitmap MakeToolBarBackground() {
    return Tile(8, kToolBarHeight, 0xFF30353D, kPanelRaised, kPanel, 0xFF0B0C0F);
}

GdipBitmap MakeNoteAccent() { return Tile(2, kNoteBarHeight, 0, kAccentLight, kAccent, 0); }

GdipBitmap MakeTipBackground() { return Tile(8, kTipHeight, kAccent, 0xFF1B1F25, 0xFF121418, 0); }

GdipBitmap MakeSkipBox() {
    Canvas canvas(kSkipBoxWidth, kSkipBoxHeight);
    if (!canvas.ok()) return GdipBitmap();
    const float w = kSkipBoxWidth, h = kSkipBoxHeight;
    // The border colour fills the whole box first; the gradient, inset by 1, leaves a one-pixel
    // frame of it.
    FillRect(canvas.g(), 0, 0, w, h, kPanelBorder);
    FillVerticalGradient(canvas.g(), 1, 1, w - 2, h - 2, kPanelRaised, kPanel);
    FillRect(canvas.g(), 1, 1, w - 2, 2, kAccent);
    return canvas.Finish();
}

GdipBitmap MakePanelBackground() {
    Canvas canvas(kPanelWidth, kPanelHeight);
    if (!canvas.ok()) return GdipBitmap();
    const float w = kPanelWidth, h = kPanelHeight;
    const std::vector<Pt> outline = {{0, 9},     {3, 6},      {81, 6},     {86, 0},  {91, 6}, {w - 3, 6},
                                     {w, 9},     {w, h - 4},  {w - 4, h},  {4, h},   {0, h - 4}};
    GdipPath shape = PolygonPath(outline);
    FillVerticalGradient(canvas.g(), 0, 0, w, h, 0xFF20242B, kPanel);
    // Keep the gradient only inside the outline, then draw the border on
    // it: a 2-pixel pen centred on the outline leaves one pixel inside.
    GdipPath outside = RectPath(0, 0, w, h);
    // With the alternate rule a point inside both shapes counts twice and is left out, so this
    // path covers just the area between rectangle and outline.
    gp::GdipAddPathPath(outside.get(), shape.get(), FALSE);
    gp::GdipSetPathFillMode(outside.get(), Gdiplus::FillModeAlternate);
    Erase(canvas.g(), outside.get());
    // The clip cuts off the outer half of the pen, which would otherwise colour pixels outside the
    // outline.
    gp::GdipSetClipPath(canvas.g(), shape.get(), Gdiplus::CombineModeReplace);
    GdipPen pen;
    Gdiplus::GpPen* raw = nullptr;
    if (gp::GdipCreatePen1(0xFF3A404A, 2.0f, Gdiplus::UnitWorld, &raw) == Ok) pen.reset(raw);
    if (pen) gp::GdipDrawPath(canvas.g(), pen.get(), shape.get());
    // A faint separator: alpha 0x14 is 20 of 255, about 8% white over the gradient.
    FillRect(canvas.g(), 12, 45, w - 24, 1, 0x14FFFFFF);
    gp::GdipResetClip(canvas.g());
    return canvas.Finish();
}

}  // namespace vexo::skingen
