// The page host's clock: performance-counter milliseconds counted from the
// moment the program started, the time base of its output stamps and of
// the stall probe's readings.
#pragma once

#include <windows.h>

namespace vexo::pagehost {

class HostClock {
public:
    HostClock() : start_(Counter()) {}

    // Milliseconds since the clock started.
    double Now() const { return At(Counter()); }
    // A counter reading as milliseconds since the clock started.
    double At(LONGLONG counter) const { return ToMs(counter - start_); }

    static LONGLONG Counter() {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return now.QuadPart;
    }
    // Counter ticks as milliseconds; a reading itself is the same clock
    // every process of the machine reads (what other modules stamp with).
    static double ToMs(LONGLONG ticks) {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
    }

private:
    LONGLONG start_;
};

}  // namespace vexo::pagehost
