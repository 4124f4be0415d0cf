/*
 * Creates solid brushes and measures images, turning GDI+ failures into empty results.
 */
#include "platform/gdi/gdiplus_object.h"

namespace vexo {

GdipBrush MakeSolidBrush(ARGB colour) {
    Gdiplus::GpSolidFill* fill = nullptr;
    if (gp::GdipCreateSolidFill(colour, &fill) != Ok) return GdipBrush();
    return GdipBrush(fill);
}

ImageSize GetImageSize(Gdiplus::GpImage* image) {
    ImageSize size;
    if (!image) return size;
    UINT w = 0, h = 0;
    // Locals keep a failed second call from leaving a width without a height.
    if (gp::GdipGetImageWidth(image, &w) != Ok || gp::GdipGetImageHeight(image, &h) != Ok) return size;
    size.width = w;
    size.height = h;
    return size;
}

}  // namespace vexo
