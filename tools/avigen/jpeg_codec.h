// JPEG in and out through GDI+: encoding a drawn frame into bytes (the
// shared EncodeJpeg), and decoding bytes into top-down 32-bit pixels for
// checks of what was written.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/gdi/image_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::avigen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top row first, `width` pixels per row

    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Decodes any image GDI+ reads (JPEG, PNG, BMP...). Starts its own GDI+ session.
bool DecodePicture(const std::string& bytes, Picture* out);

// The frame number drawn into a decoded clip frame, or -1 (see frame_mark.h).
int ReadFrameMark(const Picture& picture);

}  // namespace vexo::avigen
