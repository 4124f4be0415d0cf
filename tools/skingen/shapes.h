// Paths and strokes in final-pixel coordinates: rectangles, rounded
// rectangles, ellipses, polygons with softened corners, round-capped lines
// and arcs, fills and vertical gradients.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <vector>

namespace vexo::skingen {

using GdipPath = Unique<GdipTraits<Gdiplus::GpPath, gp::GdipDeletePath>>;

struct Pt {
    float x;
    float y;
};

GdipPath NewPath();  // winding fill rule
GdipPath RectPath(float x, float y, float w, float h);
GdipPath RoundRectPath(float x, float y, float w, float h, float radius);
GdipPath EllipsePath(float x, float y, float w, float h);
GdipPath CirclePath(float cx, float cy, float r);
GdipPath PolygonPath(const std::vector<Pt>& points);
// Each corner is replaced by a curve that starts and ends `radius` away from
// it along the two edges (less on short edges).
GdipPath RoundedPolygonPath(const std::vector<Pt>& points, float radius);
void AddRoundRect(Gdiplus::GpPath* path, float x, float y, float w, float h, float radius);

void Fill(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path, ARGB colour);
void FillRect(Gdiplus::GpGraphics* g, float x, float y, float w, float h, ARGB colour);
void FillVerticalGradient(Gdiplus::GpGraphics* g, float x, float y, float w, float h, ARGB top, ARGB bottom);
// Erases (to fully transparent) what the path covers.
void Erase(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path);

// Outlines and lines, round-capped; joins of a polyline are made round by
// capping every segment (draw on an opaque layer: caps overlap).
void Stroke(Gdiplus::GpGraphics* g, Gdiplus::GpPath* path, ARGB colour, float width);
void Line(Gdiplus::GpGraphics* g, Pt a, Pt b, ARGB colour, float width);
void Polyline(Gdiplus::GpGraphics* g, const std::vector<Pt>& points, ARGB colour, float width);
// Angles in degrees, clockwise from the positive x axis. Filled as a band
// with round ends rather than stroked: widened curves come out notched
// where their pieces meet.
void Arc(Gdiplus::GpGraphics* g, float cx, float cy, float r, float start, float sweep, ARGB colour, float width);
// The outline of a rounded rectangle, `width` wide and centred on its edge,
// filled as the area between two rounded rectangles.
void RoundRectOutline(Gdiplus::GpGraphics* g, float x, float y, float w, float h, float radius, ARGB colour,
                      float width);
// A full ring of the given width centred on radius r, filled the same way.
void Ring(Gdiplus::GpGraphics* g, float cx, float cy, float r, ARGB colour, float width);

}  // namespace vexo::skingen
