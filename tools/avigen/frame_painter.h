// Draws the pictures of a clip with GDI+: a colour field that drifts in hue, a
// moving bar, the frame number, a "mm:ss.ff" time code, the clip size and the
// machine-readable mark, then encodes each picture as JPEG.
#pragma once

#include "tools/avigen/frame_rate.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"

#include <string>

namespace vexo::avigen {

class FramePainter {
public:
    FramePainter(int width, int height, FrameRate rate);
    // Needs a live GdiplusSession for the painter's whole life.
    bool Init(std::wstring* error);
    void Paint(uint32_t frame);
    bool Encode(int quality, std::string* jpeg);

private:
    bool MakeFont(float pixels, GdipFont* font);
    void Text(const std::wstring& text, const GdipFont& font, Gdiplus::RectF box,
              Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical);
    void Fill(Gdiplus::ARGB color, int x, int y, int w, int h);

    int width_;
    int height_;
    FrameRate rate_;
    GdipBitmap bitmap_;
    GdipGraphics graphics_;
    GdipFontFamily family_;
    GdipFont numberFont_, timeFont_, sizeFont_;
    GdipStringFormat format_;
};

}  // namespace vexo::avigen
