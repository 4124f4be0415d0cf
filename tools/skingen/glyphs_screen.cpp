#include "tools/skingen/glyphs.h"

#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {
constexpr float kStroke = 2.0f;
}

// Four corners pointing out of a 14-pixel square, with clear gaps between
// them. The strokes are centred on whole pixels, so their 2-pixel width
// covers exactly two rows and columns.
void PaintFullscreen(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    Polyline(g, {{8, 11.5f}, {8, 8}, {11.5f, 8}}, ink, kStroke);
    Polyline(g, {{16.5f, 8}, {20, 8}, {20, 11.5f}}, ink, kStroke);
    Polyline(g, {{20, 16.5f}, {20, 20}, {16.5f, 20}}, ink, kStroke);
    Polyline(g, {{11.5f, 20}, {8, 20}, {8, 16.5f}}, ink, kStroke);
}

// The same corners turned inward, their tips towards the centre.
void PaintExitFullscreen(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    CentreDesign(g, width, height, 28);
    Polyline(g, {{7.5f, 11}, {11, 11}, {11, 7.5f}}, ink, kStroke);
    Polyline(g, {{17, 7.5f}, {17, 11}, {20.5f, 11}}, ink, kStroke);
    Polyline(g, {{20.5f, 17}, {17, 17}, {17, 20.5f}}, ink, kStroke);
    Polyline(g, {{11, 20.5f}, {11, 17}, {7.5f, 17}}, ink, kStroke);
}

}  // namespace vexo::skingen
