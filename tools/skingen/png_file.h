// PNG files through the GDI+ codecs: writing a bitmap, reading one back as a
// private 32-bit ARGB copy (so that no file stays open).
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>

namespace vexo::skingen {

bool SavePng(Gdiplus::GpBitmap* bitmap, const std::wstring& path);
GdipBitmap LoadPng(const std::wstring& path);

}  // namespace vexo::skingen
