// Image loading for every picture of the skin: the file is read once and
// copied into a 32-bit ARGB bitmap of our own, so no image file stays open.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>

namespace vexo {

// On success dest holds the new bitmap (its previous one is released). A file
// that cannot be read or has a zero width or height leaves dest as it was.
bool LoadSkinImage(const std::wstring& path, GdipBitmap& dest);

// A new, fully transparent 32-bit ARGB bitmap; empty for a size below 1.
GdipBitmap NewArgbBitmap(int width, int height);

// A private copy of a bitmap in 32-bit ARGB; empty when bitmap is null.
GdipBitmap CopyArgbBitmap(Gdiplus::GpBitmap* bitmap);

}  // namespace vexo
