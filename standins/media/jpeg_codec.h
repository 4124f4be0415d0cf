// JPEG through GDI+ from memory: decoding a frame's bytes (via an IStream over
// a copy of them) into a Picture. The live feed encodes with the shared
// EncodeJpeg of platform/gdi/image_codec.h.
#pragma once

#include "standins/media/picture.h"

#include "platform/gdi/gdiplus_api.h"
#include "platform/gdi/image_codec.h"

#include <string>

namespace vexo::media {

// False for damaged data or a picture of another size than expected; the
// size is checked from the frame header first, so a lying frame costs nothing.
bool DecodeJpeg(const std::string& jpeg, int expectWidth, int expectHeight, Picture* out);

}  // namespace vexo::media
