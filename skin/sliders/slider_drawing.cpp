#include "skin/sliders/slider_drawing.h"

#include "skin/skin_image.h"

namespace vexo {

namespace {

void UseExactPixels(Gdiplus::GpGraphics* graphics) {
    gp::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeNearestNeighbor);
    gp::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
}

}  // namespace

int ImageWidth(Gdiplus::GpBitmap* image) { return static_cast<int>(GetImageSize(image).width); }
int ImageHeight(Gdiplus::GpBitmap* image) { return static_cast<int>(GetImageSize(image).height); }

SliderSurface::SliderSurface(int width, int height)
    : width_(width), height_(height), bitmap_(NewArgbBitmap(width, height)) {
    if (!bitmap_) return;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(bitmap_.get(), &raw) != Ok) return;
    graphics_.reset(raw);
    UseExactPixels(raw);
}

void SliderSurface::CopyTo(Gdiplus::GpGraphics* target, int x, int y, float alpha) {
    if (!graphics_ || !target) return;
    graphics_.reset();  // drawing on the surface ends before it is read
    if (!(alpha > 0.0f)) return;
    GdipImageAttributes attributes;
    if (alpha < 1.0f) {
        Gdiplus::GpImageAttributes* raw = nullptr;
        if (gp::GdipCreateImageAttributes(&raw) == Ok) {
            attributes.reset(raw);
            Gdiplus::ColorMatrix fade = {{{1, 0, 0, 0, 0},
                                          {0, 1, 0, 0, 0},
                                          {0, 0, 1, 0, 0},
                                          {0, 0, 0, alpha, 0},
                                          {0, 0, 0, 0, 1}}};
            gp::GdipSetImageAttributesColorMatrix(raw, Gdiplus::ColorAdjustTypeDefault, TRUE, &fade, nullptr,
                                                  Gdiplus::ColorMatrixFlagsDefault);
        }
    }
    gp::GdipDrawImageRectRectI(target, bitmap_.get(), x, y, width_, height_, 0, 0, width_, height_,
                               Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
}

void DrawImagePart(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* image, const SkinRect& dest,
                   const SkinRect& source) {
    if (!graphics || !image || dest.width <= 0 || dest.height <= 0 || source.width <= 0 || source.height <= 0)
        return;
    auto draw = [&](const SkinRect& d, const SkinRect& s) {
        gp::GdipDrawImageRectRectI(graphics, image, d.left, d.top, d.width, d.height, s.left, s.top, s.width,
                                   s.height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
    };
    draw(dest, source);
    // Some GDI+ implementations (Wine's) leave the first column or row of an
    // enlarged image empty, which would cut a pixel off every map run and
    // make one-pixel runs vanish: that edge is drawn again from the source's
    // own edge, which changes nothing where it was drawn already.
    if (dest.width > source.width && source.width > 1)
        draw(SkinRect{dest.left, dest.top, 1, dest.height}, SkinRect{source.left, source.top, 1, source.height});
    if (dest.height > source.height && source.height > 1)
        draw(SkinRect{dest.left, dest.top, dest.width, 1}, SkinRect{source.left, source.top, source.width, 1});
}

}  // namespace vexo
