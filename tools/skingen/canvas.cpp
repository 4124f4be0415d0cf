/*
 * Allocates the enlarged bitmap, scales the world so that callers draw in final pixels, and
 * shrinks the result in Finish. If a step of the setup fails, graphics_ stays empty, which is what
 * ok() reports.
 */
#include "tools/skingen/canvas.h"

#include "tools/skingen/raster.h"

namespace vexo::skingen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    big_ = NewBitmap(width * kSupersample, height * kSupersample);
    if (!big_) return;
    Gdiplus::GpGraphics* graphics = nullptr;
    if (gp::GdipGetImageGraphicsContext(big_.get(), &graphics) != Ok) return;
    graphics_.reset(graphics);
    gp::GdipScaleWorldTransform(graphics, static_cast<float>(kSupersample), static_cast<float>(kSupersample),
                                Gdiplus::MatrixOrderPrepend);
    gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    gp::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
}

GdipBitmap Canvas::Finish() {
    if (!graphics_) return GdipBitmap();
    gp::GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
    // The graphics must let go of big_ before its pixels are read. This also ends the canvas: ok()
    // turns false and a second Finish gives an empty bitmap.
    graphics_.reset();
    return BoxShrink(big_.get(), kSupersample);
}

}  // namespace vexo::skingen
