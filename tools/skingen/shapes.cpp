/*
 * Builds GDI+ paths and paints them in a single colour, next to direct helpers for rectangles,
 * gradients and lines. Path makers return an owned path, empty if GDI+ cannot create one, and Fill
 * and Stroke skip an empty path, so callers can chain them unchecked. Arcs, rings and rounded
 * outlines are built as closed areas and go through Fill instead of a pen. The drawing helpers
 * report no errors: when a brush, pen or path cannot be made, nothing is drawn.
 */
#include "tools/skingen/shapes.h"

#include <algorithm>
#include <cmath>

namespace vexo::skingen {

namespace {

GdipPen RoundPen(ARGB colour, float width) {
    Gdiplus::GpPen* pen = nullptr;
    // World units make the width follow the graphics object's transform, so a line on a scaled-up
    // canvas grows along with its coordinates.
    if (gp::GdipCreatePen1(colour, width, Gdiplus::UnitWorld, &pen) != Ok) return GdipPen();
    gp::GdipSetPenStartCap(pen, Gdiplus::LineCapRound);
    gp::GdipSetPenEndCap(pen, Gdiplus::LineCapRound);
    gp::GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
    return GdipPen(pen);
}

Pt Towards(Pt from, Pt to, float distance) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return from;
    // Stops at the middle of the edge, so the curves of two neighbouring corners can meet but not
    // overlap. With distance 3, an edge of length 10 gives t = 0.3, while one of length 4 would
    // give 0.75 and is held at 0.5. Coinciding points have returned above, before the division.
    const float t = std::min(distance / length, 0.5f);
    return {from.x + dx * t, from.y + dy * t};
}

}  // namespace

GdipPath NewPath() {
    Gdiplus::GpPath* path = nullptr;
    if (gp::GdipCreatePath(Gdiplus::FillModeWinding, &path) != Ok) return GdipPath();
    return GdipPath(path);
}

GdipPath RectPath(float x, float y, float w, float h) {
    GdipPath path = NewPath();
    if (path) gp::GdipAddPathRectangle(path.get(), x, y, w, h);
    return path;
}

void AddRoundRect(Gdiplus::GpPath* path, float x, float y, float w, float h, float radius) {
    // A radius too large for the box shrinks to half the shorter side: a 20 × 6 box with radius 5
    // uses 3 and gets semicircular ends. A radius of zero or less gives a plain rectangle.
    const float r = std::min({radius, w / 2, h / 2});
    if (r <= 0) {
        gp::GdipAddPathRectangle(path, x, y, w, h);
        return;
    }
    const float d = 2 * r;
    // A figure of its own keeps this shape unconnected to what the path already holds, which
    // RoundRectOutline needs when it adds two. Only the corners are added, clockwise from the top
    // left; GDI+ joins successive arcs with straight lines, and closing the figure supplies the
    // left edge.
    gp::GdipStartPathFigure(path);
    gp::GdipAddPathArc(path, x, y, d, d, 180, 90);
    gp::GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    gp::GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    gp::GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
    gp::GdipClosePathFigure(path);
}

GdipPath RoundRectPath(float x, float y, float w, float h, float radius) {
    GdipPath path = NewPath();
    if (path) AddRoundRect(path.get(), x, y, w, h, radius);
    return path;
}

GdipPath EllipsePath(float x, float y, float w, float h) {
    GdipPath path = NewPath();
    if (path) gp::GdipAddPathEllipse(path.get(), x, y, w, h);
    return path;
}

GdipPath CirclePath(float cx, float cy, float r) { return EllipsePath(cx - r, cy - r, 2 * r, 2 * r); }

GdipPath PolygonPath(const std::vector<Pt>& points) {
    GdipPath path = NewPath();
    if (!path || points.size() < 2) return path;
    std::vector<Gdiplus::PointF> pts;
    for (const Pt& p : points) pts.push_back(Gdiplus::PointF(p.x, p.y));
    gp::GdipAddPathPolygon(path.get(), pts.data(), static_cast<INT>(pts.size()));
    return path;
}

GdipPath RoundedPolygonPath(const std::vector<Pt>& points, float radius) {
    GdipPath path = NewPath();
    const size_t n = points.size();
    if (!path || n < 3) return path;
    gp::GdipStartPathFigure(path.get());
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0: with n = 4
        // the predecessor of corner 0 is corner 3.
        const Pt prev = points[(i + n - 1) % n];
        const Pt corner = points[i];
        const Pt next = points[(i + 1) % n];
        const Pt in = Towards(corner, prev, radius);
        const Pt out = Towards(corner, next, radius);
        // A cubic whose control points sit two thirds of the way to the
        // corner approximates a circular fillet closely enough at icon size.
        const Pt c1{in.x + (corner.x - in.x) * 2 / 3, in.y + (corner.y - in.y) * 2 / 3};
        const Pt c2{out.x + (corner.x - out.x) * 2 / 3, out.y + (corner.y - out.y) * 2 / 3};
        // The straight edges come from GDI+, which links the end of one curve to the start of the
        // next.
        gp::GdipAddPathBezier(path.get(), in.x, in.y, c1.x, c1.y, c2.x, c2.y, out.x, out.y);
    }
    gp::GdipClosePathFigure(path.get());
    return path;
}

void Fill(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path, ARGB colour) {
    GdipBrush brush = MakeSolidBrush(colour);
    if (brush && path) gp::GdipFillPath(g, brush.get(), path);
}

void FillRect(Gdiplus::GpGraphics* g, float x, float y, float w, float h, ARGB colour) {
    GdipBrush brush = MakeSolidBrush(colour);
    if (brush) gp::GdipFillRectangle(g, brush.get(), x, y, w, h);
}

void FillVerticalGradient(Gdiplus::GpGraphics* g, float x, float y, float w, float h, ARGB top, ARGB bottom) {
    // The brush runs a little past both ends so that the first and last rows
    // take the end colours exactly instead of wrapping around.
    Gdiplus::PointF a(0, y - 0.01f), b(0, y + h + 0.01f);
    Gdiplus::GpLineGradient* gradient = nullptr;
    if (gp::GdipCreateLineBrush(&a, &b, top, bottom, Gdiplus::WrapModeTileFlipXY, &gradient) != Ok) return;
    GdipBrush brush(gradient);
    gp::GdipFillRectangle(g, brush.get(), x, y, w, h);
}

void Erase(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path) {
    // In the normal blending mode a fully transparent colour would change nothing; source copy
    // writes it over the pixels. Afterwards source-over is set outright, not the mode found on
    // entry, so callers must not expect another mode to survive.
    gp::GdipSetCompositingMode(g, Gdiplus::CompositingModeSourceCopy);
    Fill(g, path, 0x00000000);
    gp::GdipSetCompositingMode(g, Gdiplus::CompositingModeSourceOver);
}

void Stroke(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path, ARGB colour, float width) {
    GdipPen pen = RoundPen(colour, width);
    if (pen && path) gp::GdipDrawPath(g, pen.get(), path);
}

void Line(Gdiplus::GpGraphics* g, Pt a, Pt b, ARGB colour, float width) {
    GdipPen pen = RoundPen(colour, width);
    if (pen) gp::GdipDrawLine(g, pen.get(), a.x, a.y, b.x, b.y);
}

void Polyline(Gdiplus::GpGraphics* g, const std::vector<Pt>& points, ARGB colour, float width) {
    // Starts at the second point, so an empty list or a single point draws nothing.
    for (size_t i = 1; i < points.size(); ++i) Line(g, points[i - 1], points[i], colour, width);
}

void Arc(Gdiplus::GpGraphics* g, float cx, float cy, float r, float start, float sweep, ARGB colour, float width) {
    // The band reaches half the width to either side of r: r = 10 and width = 2 give radii 11 and
    // 9. The width has to stay below 2 * r to leave a real inner arc.
    const float outer = r + width / 2, inner = r - width / 2;
    GdipPath band = NewPath();
    if (!band) return;
    gp::GdipAddPathArc(band.get(), cx - outer, cy - outer, 2 * outer, 2 * outer, start, sweep);
    // Runs backwards from the far end, so the outline goes out along the outer arc and returns
    // along the inner one. With the same direction the joining lines would cross the band.
    gp::GdipAddPathArc(band.get(), cx - inner, cy - inner, 2 * inner, 2 * inner, start + sweep, -sweep);
    gp::GdipClosePathFigure(band.get());
    Fill(g, band.get(), colour);
    constexpr float kDegree = 3.14159265f / 180;
    for (float angle : {start, start + sweep}) {
        // Puts a disc on the centre line at either end, half of it covering the band. These are
        // separate fills, so a translucent colour would come out denser in the overlap.
        GdipPath cap = CirclePath(cx + r * std::cos(angle * kDegree), cy + r * std::sin(angle * kDegree), width / 2);
        Fill(g, cap.get(), colour);
    }
}

void RoundRectOutline(Gdiplus::GpGraphics* g, float x, float y, float w, float h, float radius, ARGB colour,
                      float width) {
    GdipPath band = NewPath();
    if (!band) return;
    // Under the alternate rule the area inside both rectangles counts twice and stays open.
    // NewPath's winding rule would fill it, as both run the same way round.
    gp::GdipSetPathFillMode(band.get(), Gdiplus::FillModeAlternate);
    const float half = width / 2;
    AddRoundRect(band.get(), x - half, y - half, w + width, h + width, radius + half);
    // Radii shift with the edges to keep the width even round the corners: radius 4 and width 2
    // give 5 outside and 3 inside. If the radius is no larger than half the width, AddRoundRect
    // makes the inner corners square.
    AddRoundRect(band.get(), x + half, y + half, w - width, h - width, radius - half);
    Fill(g, band.get(), colour);
}

void Ring(Gdiplus::GpGraphics* g, float cx, float cy, float r, ARGB colour, float width) {
    GdipPath ring = NewPath();
    if (!ring) return;
    // Needed for the hole, as in RoundRectOutline: both ellipses run the same way, so winding
    // would give a full disc.
    gp::GdipSetPathFillMode(ring.get(), Gdiplus::FillModeAlternate);
    const float outer = r + width / 2, inner = r - width / 2;
    gp::GdipAddPathEllipse(ring.get(), cx - outer, cy - outer, 2 * outer, 2 * outer);
    gp::GdipAddPathEllipse(ring.get(), cx - inner, cy - inner, 2 * inner, 2 * inner);
    Fill(g, ring.get(), colour);
}

}  // namespace vexo::skingen
