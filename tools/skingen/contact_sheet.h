// The contact sheet: every skin image read back from the skin folder,
// labelled, at its own size on a dark and on a light ground, and small ones
// enlarged with their frame borders marked.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>

namespace vexo::skingen {

GdipBitmap MakeContactSheet(const std::wstring& skinDir);

}  // namespace vexo::skingen
