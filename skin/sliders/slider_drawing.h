// Drawing helpers of the sliders: a surface of the element's size that is
// painted first and copied to the element's place at the end (optionally
// faded), and drawing a part of an image into a rectangle.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "skin/skin_rect.h"

namespace vexo {

class SliderSurface {
public:
    // A transparent width x height surface; empty (false) for a size below 1.
    SliderSurface(int width, int height);
    SliderSurface(const SliderSurface&) = delete;
    SliderSurface& operator=(const SliderSurface&) = delete;

    explicit operator bool() const { return static_cast<bool>(graphics_); }
    Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }

    // Ends drawing and copies the surface to (x, y) of target, its alpha
    // multiplied by `alpha` (0 to 1).
    void CopyTo(Gdiplus::GpGraphics* target, int x, int y, float alpha = 1.0f);

private:
    int width_;
    int height_;
    GdipBitmap bitmap_;
    GdipGraphics graphics_;
};

// Draws source (a rectangle of image) into dest, stretched. Pixels are taken
// as they are (nearest neighbour, no half-pixel blur at the edges), so a strip
// stretched over a bar keeps its colours up to the bar's ends. Nothing for a
// null image or an empty rectangle.
void DrawImagePart(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* image, const SkinRect& dest,
                   const SkinRect& source);

// The size of an image as ints; 0, 0 for a null image.
int ImageWidth(Gdiplus::GpBitmap* image);
int ImageHeight(Gdiplus::GpBitmap* image);

}  // namespace vexo
