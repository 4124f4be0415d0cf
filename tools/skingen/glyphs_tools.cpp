/*
 * Draws the tool icons on a 28-pixel design cell. Star and Bolt supply corner points that
 * RoundedPolygonPath turns into paths, and the off and on versions of an icon stroke or fill such
 * a path. Each painter calls CentreDesign before it draws, since its coordinates are fixed to that
 * cell.
 */
#include "tools/skingen/glyphs.h"

#include "tools/skingen/shapes.h"

#include <cmath>
#include <vector>

namespace vexo::skingen {

namespace {

constexpr float kStroke = 1.8f;
constexpr float kPi = 3.14159265f;

// A four-pointed star: points alternate between the outer and inner radius.
std::vector<Pt> Star(float cx, float cy, float outer, float inner) {
    std::vector<Pt> points;
    for (int i = 0; i < 8; ++i) {
        // Starts straight up and goes clockwise in steps of 45 degrees. With centre (12.5, 15.5)
        // and outer radius 8 the first point is (12.5, 7.5).
        const float angle = kPi / 4 * i - kPi / 2;
        const float r = (i % 2 == 0) ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

std::vector<Pt> Bolt() {
    // The corners mirror each other through (14, 14), the centre of the cell: (16.5, 5.5) pairs
    // with (11.5, 22.5). Moving one corner means moving its partner to keep the balance.
    return {{16.5f, 5.5f}, {8.5f, 15.5f}, {13.5f, 15.5f}, {11.5f, 22.5f}, {19.5f, 12.5f}, {14.5f, 12.5f}};
}

}  // namespace

void PaintCamera(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    // The hump reaches down to 11, past the body's top edge at 10, so the two join without a gap.
    GdipPath hump = RoundRectPath(10.5f, 7.5f, 7, 3.5f, 1.2f);
    Fill(g, hump.get(), ink);
    RoundRectOutline(g, 6, 10, 16, 11, 2.5f, ink, kStroke);
    Ring(g, 14, 15.5f, 3.2f, ink, kStroke);
}

// Enhancement off: the sparkle as an outline; on: filled.
void PaintSparkleOutline(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    GdipPath big = RoundedPolygonPath(Star(12.5f, 15.5f, 8.0f, 3.0f), 0.8f);
    Stroke(g, big.get(), ink, 1.5f);
    GdipPath small = RoundedPolygonPath(Star(20, 8.5f, 3.5f, 1.1f), 0.4f);
    Fill(g, small.get(), ink);
}

void PaintSparkleFilled(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    // The fill has no stroke to widen it, and its outer radius is 8.3 against 8.0 for the outline.
    // The small star is the same in both, so it stays put when the switch changes.
    GdipPath big = RoundedPolygonPath(Star(12.5f, 15.5f, 8.3f, 2.8f), 0.8f);
    Fill(g, big.get(), ink);
    GdipPath small = RoundedPolygonPath(Star(20, 8.5f, 3.5f, 1.1f), 0.4f);
    Fill(g, small.get(), ink);
}

// "3D" drawn with strokes: the 3 as two arcs meeting in the middle, the D
// as a stem and a half ellipse.
void Paint3D(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    // This arc ends at its lowest point, 11.4 + 2.6 = 14, and the next one starts at its highest,
    // 16.7 - 2.7 = 14, so they meet at (9.5, 14).
    Arc(g, 9.5f, 11.4f, 2.6f, 200, 250, ink, kStroke);
    Arc(g, 9.5f, 16.7f, 2.7f, 270, 250, ink, kStroke);
    GdipPath d = NewPath();
    if (!d) return;
    gp::GdipAddPathLine(d.get(), 15.5f, 19.3f, 15.5f, 8.7f);
    gp::GdipAddPathLine(d.get(), 15.5f, 8.7f, 17.3f, 8.7f);
    // The ellipse is centred on (17.3, 14), so its right half starts and ends exactly where the
    // two short lines meet it.
    gp::GdipAddPathArc(d.get(), 13.1f, 8.7f, 8.4f, 10.6f, 270, 180);
    gp::GdipAddPathLine(d.get(), 17.3f, 19.3f, 15.5f, 19.3f);
    gp::GdipClosePathFigure(d.get());
    Stroke(g, d.get(), ink, kStroke);
}

void PaintBoltOutline(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    GdipPath bolt = RoundedPolygonPath(Bolt(), 0.9f);
    Stroke(g, bolt.get(), ink, 1.6f);
}

void PaintBoltFilled(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    GdipPath bolt = RoundedPolygonPath(Bolt(), 0.9f);
    Fill(g, bolt.get(), ink);
    // The thin stroke widens the bolt a little past its path. It overlaps the fill unseen because
    // the ink is opaque at this stage.
    Stroke(g, bolt.get(), ink, 1.0f);
}

}  // namespace vexo::skingen
