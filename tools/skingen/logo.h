// The player's logo, shown centred on black while nothing plays: a rounded
// accent tile with a play mark, and the word "vexo" drawn in round strokes.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

GdipBitmap MakeLogo();

}  // namespace vexo::skingen
