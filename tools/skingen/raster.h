// Plain 32-bit ARGB bitmaps: making them, shrinking a supersampled drawing
// to its final pixels, and copying pixels between them.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

// A transparent width × height bitmap; empty on failure.
GdipBitmap NewBitmap(int width, int height);

// The average of every scale × scale block of `big` (premultiplied, so a
// half-covered pixel keeps its colour at half alpha). `big` must measure a
// multiple of `scale` both ways.
GdipBitmap BoxShrink(Gdiplus::GpBitmap* big, int scale);

// A graphics object drawing into `bitmap` at its own pixels.
GdipGraphics GraphicsFor(Gdiplus::GpBitmap* bitmap);

// Side by side, left to right, each copied as it is: a frame strip.
GdipBitmap JoinHorizontally(const GdipBitmap* frames, int count);

// Copies `source` whole to (x, y) of `target`, pixel for pixel, replacing
// what was there (no blending); parts outside `target` are cut.
bool CopyPixels(Gdiplus::GpBitmap* source, Gdiplus::GpBitmap* target, int x, int y);

// Scales the alpha of every pixel by `factor` (0..1): a layer drawn opaque
// becomes translucent as a whole, without darker spots where strokes met.
bool MultiplyAlpha(Gdiplus::GpBitmap* bitmap, float factor);

// Draws `source` (or its rectangle sx, sy, sw, sh) at its own size with
// alpha blending and without resampling.
bool Blit(Gdiplus::GpGraphics* g, Gdiplus::GpBitmap* source, int x, int y);
bool BlitPart(Gdiplus::GpGraphics* g, Gdiplus::GpBitmap* source, int sx, int sy, int sw, int sh, int x, int y);

}  // namespace vexo::skingen
