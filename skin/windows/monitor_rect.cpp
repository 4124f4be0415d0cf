/*
 * Picks the monitor rectangle that holds the largest part of a window. GetMonitorRect has the
 * system list the monitors into a vector through CollectMonitor and hands it, with the window's
 * rectangle, to ChooseMonitor, which compares overlap areas and makes no window calls of its own.
 */
#include "skin/windows/monitor_rect.h"

namespace vexo {

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
}

long long OverlapArea(const RECT& a, const RECT& b) {
    RECT both;
    if (!::IntersectRect(&both, &a, &b)) return 0;
    return static_cast<long long>(both.right - both.left) * (both.bottom - both.top);
}

}  // namespace

RECT ChooseMonitor(const std::vector<RECT>& monitors, const RECT& window) {
    if (monitors.empty()) return RECT{0, 0, 0, 0};
    size_t best = 0;
    long long bestArea = OverlapArea(monitors[0], window);
    for (size_t i = 1; i < monitors.size(); ++i) {
        long long area = OverlapArea(monitors[i], window);
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return monitors[best];
}

RECT GetMonitorRect(HWND window) {
    std::vector<RECT> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    RECT rc = {0, 0, 0, 0};
    // With a single monitor the window's position cannot change the choice, so it is not read.
    if (monitors.size() > 1) ::GetWindowRect(window, &rc);
    return ChooseMonitor(monitors, rc);
}

}  // namespace vexo
