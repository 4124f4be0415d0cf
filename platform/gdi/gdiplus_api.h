// The GDI+ flat interface from the SDK's own header, with what it needs that
// WIN32_LEAN_AND_MEAN leaves out. Include this rather than <gdiplus.h>.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

namespace vexo {
namespace gp = Gdiplus::DllExports;
using Gdiplus::ARGB;
using Gdiplus::GpStatus;
using Gdiplus::Ok;
}  // namespace vexo
