/*
 * Paints each requested frame into one reused bitmap and returns it as JPEG bytes. The drawing
 * objects are created on the first read and kept, and the sizes of the encoded frames are summed
 * to estimate the data rate. One mutex guards both the drawing objects and the sums. GDI+ must be
 * running before the first frame is read.
 */
#include "standins/media/live_feed.h"

#include "standins/media/jpeg_codec.h"

#include "platform/gdi/font_family.h"
#include "platform/text.h"

#include <algorithm>

namespace vexo::media {

namespace {
void Fill(Gdiplus::GpGraphics* g, Gdiplus::ARGB color, float x, float y, float w, float h) {
    GdipBrush brush = MakeSolidBrush(color);
    if (brush) gp::GdipFillRectangle(g, brush.get(), x, y, w, h);
}
}  // namespace

LiveFeed::LiveFeed(std::wstring channel) : channel_(std::move(channel)) {}

// Setup is tried once, and a failure is final for this object. graphics_ is filled last, so
// whether it is set tells later calls if everything before it succeeded.
bool LiveFeed::InitPainter() {
    if (painterTried_) return static_cast<bool>(graphics_);
    painterTried_ = true;
    Gdiplus::GpBitmap* bitmap = nullptr;
    // With no pixel buffer passed in, GDI+ allocates and owns the bitmap's memory.
    if (gp::GdipCreateBitmapFromScan0(kLiveWidth, kLiveHeight, 0, PixelFormat24bppRGB, nullptr,
                                      &bitmap) != Gdiplus::Ok)
        return false;
    bitmap_.reset(bitmap);
    family_ = FindSansFontFamily();
    if (!family_ ||
        gp::GdipCreateFont(family_.get(), 40.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel,
                           bigFont_.put()) != Gdiplus::Ok ||
        gp::GdipCreateFont(family_.get(), 26.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel,
                           smallFont_.put()) != Gdiplus::Ok ||
        gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format_.put()) != Gdiplus::Ok)
        return false;
    gp::GdipSetStringFormatAlign(format_.get(), Gdiplus::StringAlignmentCenter);
    gp::GdipSetStringFormatLineAlign(format_.get(), Gdiplus::StringAlignmentCenter);
    if (gp::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()) != Gdiplus::Ok) return false;
    gp::GdipSetTextRenderingHint(graphics_.get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    return true;
}

void LiveFeed::Text(const std::wstring& text, Gdiplus::GpFont* font, Gdiplus::ARGB color,
                    Gdiplus::RectF box) {
    GdipBrush brush = MakeSolidBrush(color);
    if (!brush) return;
    gp::GdipDrawString(graphics_.get(), text.c_str(), static_cast<INT>(text.size()), font, &box,
                       format_.get(), brush.get());
}

bool LiveFeed::ReadFrame(uint64_t frame, std::string* jpeg) {
    // Held through painting and encoding, since all callers draw into the same bitmap.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!InitPainter()) return false;
    Gdiplus::GpGraphics* g = graphics_.get();
    const float w = kLiveWidth, h = kLiveHeight;
    Fill(g, 0xFF102040, 0, 0, w, h);
    // A bar sweeping once every two seconds shows the feed is moving.
    float sweep = static_cast<float>(frame % 30) / 30.0f;
    // Frame 45 gives 45 % 30 = 15, so sweep is 0.5 and the bar starts at x = 240.
    Fill(g, 0xFF3070C0, sweep * w, h - 40, w / 10, 24);
    Fill(g, 0xFFD02020, 16, 16, 84, 36);
    Text(L"LIVE", smallFont_.get(), 0xFFFFFFFF, Gdiplus::RectF(16, 16, 84, 36));
    Text(channel_, bigFont_.get(), 0xFFFFFFFF, Gdiplus::RectF(0, 60, w, 60));
    // The clock shows the moment of painting and is not derived from the frame number, so reading
    // the same frame twice gives different pictures.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::wstring clock = FormatW(L"%02d:%02d:%02d.%03d", now.wHour, now.wMinute, now.wSecond,
                                 now.wMilliseconds);
    Text(clock, bigFont_.get(), 0xFFFFE040, Gdiplus::RectF(0, 130, w, 60));
    Text(FormatW(L"#%llu", static_cast<unsigned long long>(frame)), smallFont_.get(), 0xFFC0C0C0,
         Gdiplus::RectF(0, 185, w, 36));
    // Drawing must be finished before the encoder reads the bitmap.
    gp::GdipFlush(g, Gdiplus::FlushIntentionSync);
    if (!EncodeJpeg(bitmap_.get(), 75, jpeg)) return false;
    encodedBytes_ += jpeg->size();
    ++encodedFrames_;
    return true;
}

// Average frame size times frames per second: an average of 20,000 bytes gives 20,000 * 10,000,000
// / 666,666 = 300,000. It is 0 until a frame has been encoded.
int LiveFeed::BytesPerSecond() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!encodedFrames_) return 0;
    return static_cast<int>(encodedBytes_ / encodedFrames_ * 10'000'000 / kLiveFrameTime);
}

// BytesPerSecond takes the mutex, which is not recursive, so this must not be called with it held.
unsigned LiveFeed::VideoBitsPerSecond() { return static_cast<unsigned>(BytesPerSecond()) * 8; }

}  // namespace vexo::media
