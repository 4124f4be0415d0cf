// Button images with every state frame: icon buttons, plate buttons that
// carry a text child, and the check-box grid. Buttons use five equal frames
// side by side (normal, hover, pressed, disabled, hit mask); check boxes a
// grid of four states by three marks.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

// Draws a glyph in frame coordinates (0..width, 0..height) with one opaque
// ink. The strip makes it translucent where a state needs it.
using GlyphPainter = void (*)(Gdiplus::GpGraphics* g, ARGB ink, float width, float height);

enum class Tone {
    Plain,   // light grey at rest, accent when hovered or pressed
    Active,  // a switch that is on: accent at rest
};

enum class Backdrop {
    OnHover,  // nothing behind the glyph at rest, a soft plate on hover
    Boxed,    // always on a dark plate (buttons over bright ad pages)
};

GdipBitmap IconButtonStrip(int frameWidth, int frameHeight, GlyphPainter glyph, Tone tone,
                           Backdrop backdrop = Backdrop::OnHover);

enum class Plate {
    Primary,    // filled with the accent
    Secondary,  // a quiet outline
};
GdipBitmap PlateButtonStrip(int frameWidth, int frameHeight, Plate plate);

// Columns normal, hover, pressed, disabled; rows unchecked, checked, half.
GdipBitmap CheckBoxGrid(int cell);

}  // namespace vexo::skingen
