// The volume bar's track pieces: a 4-pixel band with round ends, the level
// filled with the accent from the left end. The thumb is the seek bar's.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

GdipBitmap MakeVolumeCapLeft();   // 2 × 4, accent (the level starts there)
GdipBitmap MakeVolumeTrack();     // 4 × 4
GdipBitmap MakeVolumeCapRight();  // 2 × 4
GdipBitmap MakeVolumeLevel();     // 4 × 4

}  // namespace vexo::skingen
