/*
 * Draws the small marks with the stroke and fill helpers. The cross and the chevrons work from the
 * middle of the frame, while the other marks first move the origin with CentreDesign and then use
 * fixed coordinates on a 16-pixel cell.
 */
#include "tools/skingen/glyphs.h"

#include "tools/skingen/shapes.h"

#include <algorithm>
#include <cmath>

namespace vexo::skingen {

namespace {
constexpr float kPi = 3.14159265f;
}

void PaintCross(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    const float cx = width / 2, cy = height / 2;
    // Rounding down and adding a half keeps the arm length on half pixels: a 28-pixel cell gives
    // 5.5 and a 16-pixel cell 3.5.
    const float half = std::floor(std::min(width, height) * 0.19f) + 0.5f;
    const float stroke = std::min(width, height) >= 20 ? 2.0f : 1.6f;
    Line(g, {cx - half, cy - half}, {cx + half, cy + half}, ink, stroke);
    Line(g, {cx + half, cy - half}, {cx - half, cy + half}, ink, stroke);
}

// A circle open at the top right, turning clockwise into an arrow head.
void PaintRestore(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 16);
    const float cx = 8, cy = 8.5f, r = 4.8f, start = -20, sweep = 290;
    Arc(g, cx, cy, r, start, sweep, ink, 1.5f);
    // Angles run clockwise from the right because y points down. The arc ends at 270 degrees, the
    // top of the circle, which leaves 70 degrees open before its start at -20.
    const float end = (start + sweep) * kPi / 180;
    const Pt tip{cx + r * std::cos(end), cy + r * std::sin(end)};
    // Clockwise tangent and outward normal where the arc ends.
    const Pt t{-std::sin(end), std::cos(end)};
    const Pt n{std::cos(end), std::sin(end)};
    // The head sits 1.2 beyond the arc's end. Here the tip is (8, 3.7), the tangent points right
    // and the normal up, so the head's point is (9.2, 3.7) and its barbs end at (6.6, 1.3) and
    // (6.6, 6.1).
    const Pt point{tip.x + t.x * 1.2f, tip.y + t.y * 1.2f};
    Line(g, point, {point.x - t.x * 2.6f + n.x * 2.4f, point.y - t.y * 2.6f + n.y * 2.4f}, ink, 1.5f);
    Line(g, point, {point.x - t.x * 2.6f - n.x * 2.4f, point.y - t.y * 2.6f - n.y * 2.4f}, ink, 1.5f);
}

void PaintInfo(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 16);
    Ring(g, 8, 8, 6.3f, ink, 1.3f);
    GdipPath dot = CirclePath(8, 5.0f, 1.0f);
    Fill(g, dot.get(), ink);
    Line(g, {8, 7.6f}, {8, 11.4f}, ink, 1.6f);
}

void PaintShield(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 16);
    GdipPath shield = NewPath();
    if (!shield) return;
    gp::GdipAddPathLine(shield.get(), 8, 1.5f, 13.5f, 3.5f);
    gp::GdipAddPathLine(shield.get(), 13.5f, 3.5f, 13.5f, 7.5f);
    gp::GdipAddPathBezier(shield.get(), 13.5f, 7.5f, 13.5f, 11, 11, 13.3f, 8, 14.8f);
    gp::GdipAddPathBezier(shield.get(), 8, 14.8f, 5, 13.3f, 2.5f, 11, 2.5f, 7.5f);
    gp::GdipAddPathLine(shield.get(), 2.5f, 7.5f, 2.5f, 3.5f);
    // Closing adds the missing edge from (2.5, 3.5) back to the top at (8, 1.5).
    gp::GdipClosePathFigure(shield.get());
    Fill(g, shield.get(), ink);
    // The circle and the slot overlap to form one keyhole. Erasing would also cut into a plate
    // below, so the shield needs a layer of its own, as GlyphLayer gives it.
    GdipPath hole = CirclePath(8, 6.8f, 1.6f);
    Erase(g, hole.get());
    GdipPath slot = RoundRectPath(7.2f, 7.2f, 1.6f, 3.6f, 0.6f);
    Erase(g, slot.get());
}

void PaintChevronDown(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    const float cx = width / 2, cy = height / 2;
    Polyline(g, {{cx - 3.5f, cy - 1.75f}, {cx, cy + 1.75f}, {cx + 3.5f, cy - 1.75f}}, ink, 1.6f);
}

void PaintChevronUp(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    const float cx = width / 2, cy = height / 2;
    Polyline(g, {{cx - 3.5f, cy + 1.75f}, {cx, cy - 1.75f}, {cx + 3.5f, cy + 1.75f}}, ink, 1.6f);
}

}  // namespace vexo::skingen
