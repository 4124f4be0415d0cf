// The notice shown in place of the player when the engines could not be
// started: a framed rectangle with a centred line asking to reinstall.
#pragma once

#include <windows.h>

namespace vexo::plugin {

// Draws on `dc` within `area` (the current pen and brush frame it).
void DrawInstallNotice(HDC dc, const RECT& area);

}  // namespace vexo::plugin
