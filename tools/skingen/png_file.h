// PNG files through the GDI+ codecs: reading one back as a private 32-bit
// ARGB copy (so that no file stays open); writing is the shared SavePng.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/image_codec.h"

#include <string>

namespace vexo::skingen {

GdipBitmap LoadPng(const std::wstring& path);

}  // namespace vexo::skingen
