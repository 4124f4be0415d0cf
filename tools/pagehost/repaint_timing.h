// What a full repaint of a window costs, set against the least any
// painting of that area costs: one GDI+ DrawImage of a picture of the
// window's size into the same window. Both are timed on the calling thread
// (the page's), the repaint through RedrawWindow, which has every window
// in the tree (those of other threads too) paint before it returns.
#pragma once

#include <windows.h>

namespace vexo::pagehost {

struct RepaintTiming {
    double windowMs = 0;   // median of the full repaints
    double pictureMs = 0;  // median of the single pictures
};

// `count` of each, alternately; false when the window has no area or GDI+ does not start.
bool TimeRepaint(HWND window, int count, RepaintTiming* timing);

}  // namespace vexo::pagehost
