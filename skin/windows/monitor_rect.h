// The monitor a window is shown on: the one that holds most of it.
#pragma once

#include <windows.h>

#include <vector>

namespace vexo {

// Of the monitor rectangles (in enumeration order), the one whose overlap
// with the window rectangle is largest; the first on ties or when none
// overlaps; (0, 0, 0, 0) when there are none.
RECT ChooseMonitor(const std::vector<RECT>& monitors, const RECT& window);

// The rectangle of the monitor that shows most of the window.
RECT GetMonitorRect(HWND window);

}  // namespace vexo
