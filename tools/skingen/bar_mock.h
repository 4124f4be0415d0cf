// Mock-ups of the player at one size: the play area (logo, tool bar, note)
// over the control bar, drawn from the skin file's layout with the skin's
// images, twice: at rest (mini seek line) and hovered (big seek bar, volume
// shown). An approximation of the real painter, for looking at the art.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>

namespace vexo::skingen {

GdipBitmap MakeBarMock(const std::wstring& skinDir, int width, int height);

}  // namespace vexo::skingen
