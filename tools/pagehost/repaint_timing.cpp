/*
 * Times two ways of painting one window, a forced repaint and a single picture over its client
 * area, and reports the median of each. The two alternate within a round, so a change in machine
 * load tends to touch both. The result is written only after the last round; a failure leaves it
 * as it was.
 */
#include "tools/pagehost/repaint_timing.h"

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "tools/pagehost/host_clock.h"

#include <algorithm>
#include <vector>

namespace vexo::pagehost {

namespace {

// Sorts its own copy. 3, 1, 2 give 2; 4, 1, 2, 3 give (2 + 3) / 2 = 2.5. The list must not be
// empty, which the caller's count check ensures.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

bool TimeRepaint(HWND window, int count, RepaintTiming* timing) {
    RECT client{};
    if (count < 1 || !window || !::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    GdiplusSession session;
    if (!session.Start()) return false;
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromScan0(client.right, client.bottom, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok)
        return false;
    GdipBitmap picture(raw);
    std::vector<double> repaints, pictures;
    for (int i = 0; i < count; ++i) {
        LONGLONG start = HostClock::Counter();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::GdiFlush();
        repaints.push_back(HostClock::ToMs(HostClock::Counter() - start));

        start = HostClock::Counter();
        Gdiplus::GpGraphics* graphics = nullptr;
        if (gp::GdipCreateFromHWND(window, &graphics) != Ok) return false;
        GdipGraphics owned(graphics);
        gp::GdipDrawImageRectI(graphics, reinterpret_cast<Gdiplus::GpImage*>(picture.get()), 0, 0, client.right,
                               client.bottom);
        // Waits for the drawing to finish; without it the clock could stop while work was still
        // queued.
        gp::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
        owned.reset();
        ::GdiFlush();
        pictures.push_back(HostClock::ToMs(HostClock::Counter() - start));
    }
    timing->windowMs = Median(repaints);
    timing->pictureMs = Median(pictures);
    return true;
}

}  // namespace vexo::pagehost
