// The icon glyphs of the default skin. Each draws in frame coordinates
// (0..width, 0..height), centred, with the one opaque ink it is given; the
// shapes are designed on a 28-pixel cell (16 for the small ones) and sit on
// whole pixels where an edge is straight.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

// Transport and screen (28).
void PaintPlay(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintPause(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintFullscreen(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintExitFullscreen(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);

// Speaker by volume level: no wave (silent), one, two and three waves, and
// muted (28).
void PaintSpeaker0(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSpeaker1(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSpeaker2(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSpeaker3(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSpeakerMuted(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);

// Tools of the play-area bar (28): snapshot, picture enhancement off and on,
// 2D to 3D, download speed-up off and on.
void PaintCamera(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSparkleOutline(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintSparkleFilled(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void Paint3D(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintBoltOutline(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintBoltFilled(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);

// Marks (any cell): a cross scaled to the cell, and on a 16-pixel cell the
// restore arrow, the information sign, the shield of the private list and
// the drop-down chevrons.
void PaintCross(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintRestore(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintInfo(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintShield(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintChevronDown(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);
void PaintChevronUp(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);

// Moves the origin so that a glyph designed on a design × design cell is
// centred in the frame (by whole pixels, so straight edges stay sharp).
void CentreDesign(Gdiplus::GpGraphics* g, float width, float height, float design);

}  // namespace vexo::skingen
