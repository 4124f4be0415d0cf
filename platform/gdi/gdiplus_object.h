// Owners for GDI+ flat-interface objects: images and bitmaps, graphics,
// brushes, pens, fonts and font families, string formats and image
// attributes, each ended with its own Gdip delete call.
#pragma once

#include "platform/gdi/gdiplus_api.h"
#include "platform/handle.h"

namespace vexo {

template <typename Object, GpStatus(WINGDIPAPI* Delete)(Object*)>
struct GdipTraits {
    using Type = Object*;
    static Type invalid() { return nullptr; }
    static void close(Type p) { Delete(p); }
};

// A bitmap is an image: both end with GdipDisposeImage.
inline GpStatus WINGDIPAPI DisposeBitmap(Gdiplus::GpBitmap* bitmap) { return gp::GdipDisposeImage(bitmap); }

using GdipImage = Unique<GdipTraits<Gdiplus::GpImage, gp::GdipDisposeImage>>;
using GdipBitmap = Unique<GdipTraits<Gdiplus::GpBitmap, DisposeBitmap>>;
using GdipGraphics = Unique<GdipTraits<Gdiplus::GpGraphics, gp::GdipDeleteGraphics>>;
using GdipBrush = Unique<GdipTraits<Gdiplus::GpBrush, gp::GdipDeleteBrush>>;
using GdipPen = Unique<GdipTraits<Gdiplus::GpPen, gp::GdipDeletePen>>;
using GdipFont = Unique<GdipTraits<Gdiplus::GpFont, gp::GdipDeleteFont>>;
using GdipFontFamily = Unique<GdipTraits<Gdiplus::GpFontFamily, gp::GdipDeleteFontFamily>>;
using GdipStringFormat = Unique<GdipTraits<Gdiplus::GpStringFormat, gp::GdipDeleteStringFormat>>;
using GdipImageAttributes = Unique<GdipTraits<Gdiplus::GpImageAttributes, gp::GdipDisposeImageAttributes>>;

// A solid brush as the generic brush type the fill calls take.
GdipBrush MakeSolidBrush(ARGB colour);

// Width and height of an image; 0, 0 for a null or unreadable one.
struct ImageSize {
    unsigned width = 0;
    unsigned height = 0;
};
ImageSize GetImageSize(Gdiplus::GpImage* image);

}  // namespace vexo
