/*
 * Draws the speaker icons from one shared body, adding arcs for the volume level or a small cross
 * for muted. Coordinates are those of a 28-pixel cell, after Speaker has moved the origin.
 */
#include "tools/skingen/glyphs.h"

#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

constexpr float kWave = 1.6f;

void Speaker(Gdiplus::GpGraphics* g, ARGB ink, float width, float height, int waves) {
    CentreDesign(g, width, height, 28);
    GdipPath body = RoundedPolygonPath({{4, 11}, {7.5f, 11}, {12, 7}, {12, 21}, {7.5f, 17}, {4, 17}}, 1.0f);
    Fill(g, body.get(), ink);
    static const float radii[] = {4.0f, 7.5f, 11.0f};
    // The arcs share the centre (12, 14), the middle of the cone's open edge, and span 45 degrees
    // up and down from it. The second bound keeps i inside radii.
    for (int i = 0; i < waves && i < 3; ++i) Arc(g, 12, 14, radii[i], -45, 90, ink, kWave);
}

}  // namespace

void PaintSpeaker0(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) { Speaker(g, ink, width, height, 0); }
void PaintSpeaker1(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) { Speaker(g, ink, width, height, 1); }
void PaintSpeaker2(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) { Speaker(g, ink, width, height, 2); }
void PaintSpeaker3(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) { Speaker(g, ink, width, height, 3); }

void PaintSpeakerMuted(Gdiplus::GpGraphics* g, ARGB ink, float width, float height) {
    Speaker(g, ink, width, height, 0);
    // Relies on the origin Speaker has already moved, so CentreDesign is not called again here.
    Line(g, {16.5f, 11}, {22.5f, 17}, ink, 1.8f);
    Line(g, {22.5f, 11}, {16.5f, 17}, ink, 1.8f);
}

}  // namespace vexo::skingen
