/*
 * Draws one rectangle of a GDI+ image into another, going through a temporary copy when the size
 * changes and through a colour matrix when the part is faded. At equal sizes it reads straight
 * from the given image.
 */
#include "skin/text/image_part.h"

#include "platform/gdi/gdiplus_object.h"

namespace vexo {

void DrawImagePart(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* image, const SkinRect& dest, const SkinRect& source,
                   float alpha) {
    if (!graphics || !image || dest.width <= 0 || dest.height <= 0 || source.width <= 0 || source.height <= 0) return;
    // Stretched, the part is cut out first: some GDI+ interpolate across the
    // source rectangle's edges and would blend in the neighbouring frame.
    GdipBitmap part;
    SkinRect from = source;
    const bool stretched = dest.width != source.width || dest.height != source.height;
    if (stretched) {
        Gdiplus::GpBitmap* cut = nullptr;
        // If the cut fails, image and from still describe the original, and the part is drawn from
        // there.
        if (gp::GdipCloneBitmapAreaI(source.left, source.top, source.width, source.height, PixelFormat32bppARGB,
                                     image, &cut) == Ok) {
            // Holds the copy until the function returns, which is after the draw that reads it.
            part.reset(cut);
            image = cut;
            // The copy has its own origin: a frame that began at x = 40 in the strip begins at 0
            // here.
            from = SkinRect{0, 0, source.width, source.height};
        }
    }
    Gdiplus::GpImageAttributes* raw = nullptr;
    if (gp::GdipCreateImageAttributes(&raw) != Ok) return;
    GdipImageAttributes attributes(raw);
    gp::GdipSetImageAttributesWrapMode(raw, Gdiplus::WrapModeTileFlipXY, 0, FALSE);
    // The fourth diagonal entry multiplies the alpha: with 0.5, a pixel of alpha 200 is drawn with
    // 100. At 1 or above no matrix is set.
    if (alpha < 1.0f) {
        Gdiplus::ColorMatrix fade = {{
            {1, 0, 0, 0, 0},
            {0, 1, 0, 0, 0},
            {0, 0, 1, 0, 0},
            {0, 0, 0, alpha, 0},
            {0, 0, 0, 0, 1},
        }};
        gp::GdipSetImageAttributesColorMatrix(raw, Gdiplus::ColorAdjustTypeDefault, TRUE, &fade, nullptr,
                                              Gdiplus::ColorMatrixFlagsDefault);
    }
    gp::GdipDrawImageRectRectI(graphics, image, dest.left, dest.top, dest.width, dest.height, from.left, from.top,
                               from.width, from.height, Gdiplus::UnitPixel, raw, nullptr, nullptr);
}

}  // namespace vexo
