// Owners for GDI+ flat-API objects and for one GDI+ start-up, so clip writing
// and frame decoding never leak a bitmap, brush or font on an early return.
#pragma once

#include "platform/handle.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

namespace vexo::avigen {

namespace gp = Gdiplus::DllExports;

// One GdiplusStartup/GdiplusShutdown pair. GDI+ counts start-ups, so a
// session may live inside a process that already uses GDI+ elsewhere.
class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    ~GdiplusSession() {
        if (ok_) Gdiplus::GdiplusShutdown(token_);
    }
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

template <typename T, Gdiplus::GpStatus(WINGDIPAPI* Free)(T*)>
struct GdipTraits {
    using Type = T*;
    static Type invalid() { return nullptr; }
    static void close(Type p) { Free(p); }
};

using GpBitmapRef = Unique<GdipTraits<Gdiplus::GpImage, gp::GdipDisposeImage>>;
using GpGraphicsRef = Unique<GdipTraits<Gdiplus::GpGraphics, gp::GdipDeleteGraphics>>;
using GpBrushRef = Unique<GdipTraits<Gdiplus::GpBrush, gp::GdipDeleteBrush>>;
using GpFontRef = Unique<GdipTraits<Gdiplus::GpFont, gp::GdipDeleteFont>>;
using GpFontFamilyRef = Unique<GdipTraits<Gdiplus::GpFontFamily, gp::GdipDeleteFontFamily>>;
using GpStringFormatRef = Unique<GdipTraits<Gdiplus::GpStringFormat, gp::GdipDeleteStringFormat>>;

// GDI+ bitmaps are images; the flat API wants the derived type for bitmap calls.
inline Gdiplus::GpBitmap* AsBitmap(const GpBitmapRef& image) {
    return static_cast<Gdiplus::GpBitmap*>(image.get());
}

}  // namespace vexo::avigen
