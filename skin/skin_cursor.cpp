#include "skin/skin_cursor.h"

namespace vexo {

HCURSOR SkinCursor(int index) {
    // System cursors are shared: loaded once, never destroyed.
    static const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    static const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    return index == kSkinCursorHand ? hand : arrow;
}

void SetSkinCursor(int index) { ::SetCursor(SkinCursor(index)); }

}  // namespace vexo
