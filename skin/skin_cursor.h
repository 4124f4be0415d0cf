// The two cursors elements set, loaded once per process: index 0 the arrow,
// index 1 the hand.
#pragma once

#include <windows.h>

namespace vexo {

constexpr int kSkinCursorArrow = 0;
constexpr int kSkinCursorHand = 1;

// The cursor of an index; any index other than the hand is the arrow.
HCURSOR SkinCursor(int index);
void SetSkinCursor(int index);

}  // namespace vexo
