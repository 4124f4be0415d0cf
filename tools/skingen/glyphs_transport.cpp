/*
 * Draws the play and pause marks as vector paths on a 28-unit design square. Each painter first
 * moves the origin through CentreDesign, then fills its paths in design coordinates, so one
 * drawing serves cells of other sizes without being scaled.
 */
#include "tools/skingen/glyphs.h"

#include "tools/skingen/shapes.h"

#include <cmath>

namespace vexo::skingen {

void CentreDesign(Gdiplus::GpGraphics* g, float width, float height, float design) {
    // Rounding down keeps the offset on whole pixels, so straight edges stay sharp: a 33-pixel
    // cell gives floor(2.5) = 2.
    const float dx = std::floor((width - design) / 2), dy = std::floor((height - design) / 2);
    // The shift stays on the graphics after the call, so a second call on the same one would add
    // to it.
    gp::GdipTranslateWorldTransform(g, dx, dy, Gdiplus::MatrixOrderPrepend);
}

void PaintPlay(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    // The triangle's centre of mass, not its box, sits on the cell centre.
    GdipPath triangle = RoundedPolygonPath({{10, 7.5f}, {21, 14}, {10, 20.5f}}, 1.8f);
    Fill(g, triangle.get(), ink);
}

void PaintPause(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    // The bars span x 9 to 12 and 16 to 19, which puts the middle of the pair at 14, half the
    // design size.
    GdipPath left = RoundRectPath(9, 8, 3, 12, 1);
    GdipPath right = RoundRectPath(16, 8, 3, 12, 1);
    Fill(g, left.get(), ink);
    Fill(g, right.get(), ink);
}

}  // namespace vexo::skingen
