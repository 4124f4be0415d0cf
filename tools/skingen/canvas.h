// A drawing surface measured in final pixels but rasterised eight times
// finer and box-filtered down: every edge gets true coverage antialiasing,
// whatever the GDI+ underneath does with its smoothing mode.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

constexpr int kSupersample = 8;

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return static_cast<bool>(graphics_); }
    // World units are final pixels; (0, 0) is the top-left corner of pixel 0.
    Gdiplus::GpGraphics* g() const { return graphics_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Ends drawing and gives the final-size bitmap (empty on failure).
    GdipBitmap Finish();

private:
    int width_;
    int height_;
    GdipBitmap big_;
    GdipGraphics graphics_;
};

}  // namespace vexo::skingen
