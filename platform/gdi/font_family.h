// A sans-serif font family that exists on this machine, for programs that
// draw text into pictures (generated clips, the live feed).
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo {

// The first of the Windows faces that exists, then the faces a fresh Wine
// prefix offers through fontconfig, then the generic sans serif, then the
// first installed family; empty when there is no font at all.
GdipFontFamily FindSansFontFamily();

}  // namespace vexo
