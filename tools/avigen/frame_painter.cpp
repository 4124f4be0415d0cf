/*
 * Paints numbered test pictures into one bitmap that is reused from frame to frame, and compresses
 * the current one on request. Init must succeed before Paint, because it builds the bitmap, the
 * drawing surface, the fonts and the string format that Fill and Text rely on. Paint then covers
 * the whole bitmap again, and Encode turns the result into JPEG bytes. What is drawn depends only
 * on the frame number, the size and the rate.
 */
#include "tools/avigen/frame_painter.h"

#include "tools/avigen/frame_mark.h"
#include "tools/avigen/jpeg_codec.h"

#include "platform/gdi/font_family.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace vexo::avigen {

namespace {
// Hue 0..359 at full-ish saturation and a middle value, so white text and the
// yellow bar stay readable on every shade.
Gdiplus::ARGB HueColor(uint32_t hue) {
    const int v = 160, low = 64;
    // Each 60-degree sector holds one channel high and one low while the third ramps between them.
    // Hue 90 is sector 1, 30 degrees in: red has fallen to 160 - 96 * 30 / 60 = 112, green is 160
    // and blue is 64.
    int sector = static_cast<int>(hue / 60), within = static_cast<int>(hue % 60);
    int rise = low + (v - low) * within / 60, fall = v - (v - low) * within / 60;
    int r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = v, g = rise, b = low; break;
        case 1: r = fall, g = v, b = low; break;
        case 2: r = low, g = v, b = rise; break;
        case 3: r = low, g = fall, b = v; break;
        case 4: r = rise, g = low, b = v; break;
        default: r = v, g = low, b = fall; break;
    }
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}
}  // namespace

FramePainter::FramePainter(int width, int height, FrameRate rate)
    : width_(width), height_(height), rate_(rate) {}

bool FramePainter::MakeFont(float pixels, GdipFont* font) {
    // The 6-pixel floor matters for small clips: at height 48 the time code would otherwise be
    // 4.32 pixels high and the size label 3.36.
    return gp::GdipCreateFont(family_.get(), std::max(6.0f, pixels), Gdiplus::FontStyleBold,
                              Gdiplus::UnitPixel, font->put()) == Gdiplus::Ok;
}

bool FramePainter::Init(std::wstring* error) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width_, height_, 0, PixelFormat24bppRGB, nullptr,
                                      &bitmap) != Gdiplus::Ok) {
        *error = FormatW(L"cannot create a %dx%d bitmap", width_, height_);
        return false;
    }
    // The bitmap gets its owner before the next step can fail, so an early return still frees it.
    bitmap_.reset(bitmap);
    if (gp::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()) != Gdiplus::Ok) {
        *error = L"cannot draw into the frame bitmap";
        return false;
    }
    gp::GdipSetTextRenderingHint(graphics_.get(), Gdiplus::TextRenderingHintAntiAlias);
    family_ = FindSansFontFamily();
    if (!family_ || !MakeFont(height_ * 0.3f, &numberFont_) ||
        !MakeFont(height_ * 0.09f, &timeFont_) || !MakeFont(height_ * 0.07f, &sizeFont_)) {
        *error = L"no font is available to GDI+";
        return false;
    }
    if (gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format_.put()) != Gdiplus::Ok) {
        *error = L"cannot create a string format";
        return false;
    }
    return true;
}

void FramePainter::Fill(Gdiplus::ARGB color, int x, int y, int w, int h) {
    Gdiplus::GpSolidFill* brush = nullptr;
    // A brush that cannot be created skips this rectangle without reporting anything; Paint has no
    // failure result.
    if (gp::GdipCreateSolidFill(color, &brush) != Gdiplus::Ok) return;
    GdipBrush owner(brush);
    gp::GdipFillRectangleI(graphics_.get(), owner.get(), x, y, w, h);
}

void FramePainter::Text(const std::wstring& text, const GdipFont& font, Gdiplus::RectF box,
                        Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical) {
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(0xFFFFFFFF, &brush) != Gdiplus::Ok) return;
    GdipBrush owner(brush);
    // The one format object is shared by every label, so both alignments are set on each call;
    // otherwise the previous label's would carry over.
    gp::GdipSetStringFormatAlign(format_.get(), horizontal);
    gp::GdipSetStringFormatLineAlign(format_.get(), vertical);
    gp::GdipDrawString(graphics_.get(), text.c_str(), -1, font.get(), &box, format_.get(),
                       owner.get());
}

void FramePainter::Paint(uint32_t frame) {
    using Gdiplus::StringAlignmentCenter;
    using Gdiplus::StringAlignmentFar;
    using Gdiplus::StringAlignmentNear;
    const int area = MarkStripTop(height_);

    // The hue turns once every four seconds of play.
    uint32_t hue = static_cast<uint32_t>((uint64_t{frame} * 90 * rate_.den / rate_.num) % 360);
    // At 25 fps, frame 50 gives 50 * 90 / 25 = 180 degrees. This fill also wipes the previous
    // frame's bar and text, so it has to come first.
    Fill(HueColor(hue), 0, 0, width_, area);

    // The bar crosses the picture every two seconds.
    int bar = std::max(4, width_ / 16);
    int travel = width_ - bar;
    // At 320 pixels and 25 fps the bar is 20 wide, travel is 300 and the step is 6 pixels a frame.
    // The modulus of travel + 1 lets frame 50 reach x = 300, flush with the right edge, and frame
    // 51 wraps to 5.
    double step = travel / (2.0 * rate_.PerSecond());
    int x = static_cast<int>(std::fmod(frame * step, static_cast<double>(travel + 1)));
    Fill(0xFFFFD800, x, 0, bar, area);

    uint64_t second = rate_.SecondOf(frame);
    // The last field counts frames within the second, not hundredths: at 25 fps, frame 60 shows
    // 00:02.10. SecondOf rounds down and FirstFrameOf rounds up, so the difference cannot go
    // negative even at 30000/1001.
    uint64_t within = frame - rate_.FirstFrameOf(second);
    float w = static_cast<float>(width_), top = static_cast<float>(area);
    Text(FormatW(L"%lu", static_cast<unsigned long>(frame)), numberFont_,
         Gdiplus::RectF(0, 0, w, top), StringAlignmentCenter, StringAlignmentCenter);
    Text(FormatW(L"%02u:%02u.%02u", static_cast<unsigned>(second / 60),
                 static_cast<unsigned>(second % 60), static_cast<unsigned>(within)),
         timeFont_, Gdiplus::RectF(2, 2, w - 4, top - 4), StringAlignmentNear,
         StringAlignmentNear);
    Text(FormatW(L"%dx%d", width_, height_), sizeFont_, Gdiplus::RectF(2, 2, w - 4, top - 4),
         StringAlignmentFar, StringAlignmentFar);

    // The cells tile the strip below the colour field edge to edge, so nothing from the previous
    // frame's mark survives.
    for (int cell = 0; cell < kMarkCells; ++cell) {
        CellRect r = MarkCell(cell, width_, height_);
        Fill(MarkCellIsWhite(frame, cell) ? 0xFFFFFFFF : 0xFF000000, r.left, r.top,
             r.right - r.left, r.bottom - r.top);
    }
}

bool FramePainter::Encode(int quality, std::string* jpeg) {
    return EncodeJpeg(bitmap_.get(), quality, jpeg);
}

}  // namespace vexo::avigen
