// The picture of a skinned player: every visible skin window's back buffer,
// freshly composed, drawn at the window's place in the top-level window.
// Back buffers rather than the screen, because a headless display keeps no
// window contents to copy.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "skin/window_registry.h"

#include <windows.h>

#include <string>

namespace vexo::skinshot {

// Composes the registry's windows (in registry order: a window before the
// windows nested in it) over black into a bitmap of the top-level window's
// client size.
GdipBitmap ShootWindows(HWND topLevel, CWindowRegistry& registry);

}  // namespace vexo::skinshot
