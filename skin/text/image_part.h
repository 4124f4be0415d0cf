// Drawing one part of a skin image (a frame of a strip, a tile, a cell of a
// grid) into a rectangle, at its own scale or stretched, optionally faded.
#pragma once

#include "platform/gdi/gdiplus_api.h"
#include "skin/skin_rect.h"

namespace vexo {

// Nothing is drawn for an empty destination or source. Sampling past the
// source's edges mirrors it, so a stretched part does not fade into its
// neighbour or into transparency. alpha scales the image's own alpha.
void DrawImagePart(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* image, const SkinRect& dest, const SkinRect& source,
                   float alpha = 1.0f);

}  // namespace vexo
