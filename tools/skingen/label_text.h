// Text on the contact sheet and the mock-ups, in faces this machine's GDI+
// can find (the skin file names Windows faces; these stand in for them).
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>

namespace vexo::skingen {

enum class Face {
    Latin,    // labels, times, figures
    Chinese,  // the player's own texts
};

enum class Align { Left, Centre, Right };

// Draws one line in the box (x, y, w, h), vertically centred, cut with an
// ellipsis when it does not fit. Size in pixels.
void DrawLine(Gdiplus::GpGraphics* g, const std::wstring& text, float x, float y, float w, float h, ARGB colour,
              float size, Face face, Align align = Align::Left, bool bold = false);

}  // namespace vexo::skingen
