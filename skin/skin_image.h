// Image loading for every picture of the skin: the file is decoded once per
// process (decoded_images.h) and each load gets a 32-bit ARGB bitmap object
// of its own over those pixels, so no image file stays open and no pixels
// are kept twice.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "skin/decoded_images.h"

#include <string>

namespace vexo {

// On success dest holds the new bitmap (its previous one is released). A file
// that cannot be read or has a zero width or height leaves dest as it was.
// The bitmap shows the process's one decoded copy of the file: it is drawn
// from, never into (CopyArgbBitmap gives one to change).
bool LoadSkinImage(const std::wstring& path, GdipBitmap& dest);

// A bitmap over the decoded pixels (not a copy): they must outlive it, as
// the kept images of decoded_images.h do. Empty when it cannot be made.
GdipBitmap BitmapOverPixels(const DecodedImage& image);

// A new, fully transparent 32-bit ARGB bitmap; empty for a size below 1.
GdipBitmap NewArgbBitmap(int width, int height);

// Sets every pixel of a 32-bit ARGB bitmap to the colour, alpha included
// (nothing is blended). Much cheaper than clearing through a graphics object,
// which composes pixel by pixel. False when the pixels cannot be reached.
bool FillArgbBitmap(Gdiplus::GpBitmap* bitmap, uint32_t colour);

// A private copy of a bitmap in 32-bit ARGB; empty when bitmap is null.
GdipBitmap CopyArgbBitmap(Gdiplus::GpBitmap* bitmap);

}  // namespace vexo
