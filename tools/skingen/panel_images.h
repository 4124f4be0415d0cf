// Pieces of the small windows: the drop-down field and its button, the
// parallax slider, the information sign and the private-list shield.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

constexpr int kComboWidth = 150, kComboHeight = 22;

GdipBitmap MakeComboField();  // what lies under the drop-down's own frame
// 5 frames of 16 × 18: closed, hovered, open (the chevron turns up),
// disabled, hit.
GdipBitmap MakeComboDrop();
GdipBitmap MakeSliderThumb();  // 5 frames of 12 × 14, centred on the track
GdipBitmap MakeSliderTrack();  // 4 × 4
GdipBitmap MakeInfoSign();     // 16 × 16
GdipBitmap MakeShield();       // 16 × 16

}  // namespace vexo::skingen
