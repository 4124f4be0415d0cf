// Writing GDI+ images out: the encoder for a MIME type, a PNG file, JPEG
// bytes. Needs a live GDI+ session.
#pragma once

#include "platform/gdi/gdiplus_api.h"

#include <string>

namespace vexo {

// The class id of the installed encoder for "image/png", "image/jpeg", ...
bool FindImageEncoder(const wchar_t* mimeType, CLSID* clsid);

bool SavePng(Gdiplus::GpImage* image, const std::wstring& path);

// Quality is 0..100; encoders that ignore it still write a valid picture.
bool EncodeJpeg(Gdiplus::GpImage* image, int quality, std::string* out);

}  // namespace vexo
