// Surfaces behind the controls: the control bar and the play-area bar (thin
// strips tiled along the width), the note bar's accent stripe, the
// private-list tip strip, the skip-credits box and the 3D panel with its
// pointer.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

constexpr int kControlBarHeight = 40;
constexpr int kToolBarHeight = 32;
constexpr int kNoteBarHeight = 26;
constexpr int kTipHeight = 30;
constexpr int kSkipBoxWidth = 208, kSkipBoxHeight = 80;
constexpr int kPanelWidth = 348, kPanelHeight = 210;

GdipBitmap MakeControlBarBackground();  // 8 × 40
GdipBitmap MakeToolBarBackground();     // 8 × 32
GdipBitmap MakeNoteAccent();            // 2 × 26
GdipBitmap MakeTipBackground();         // 8 × 30
GdipBitmap MakeSkipBox();               // 208 × 80
// 348 × 210: the panel's box from row 6 down, bevelled on top, its bottom
// corners cut, and a pointer up to row 0 at x = 86 — the window's own
// region has that outline.
GdipBitmap MakePanelBackground();

}  // namespace vexo::skingen
