// How long the browser's thread keeps the page waiting: a thread of its own
// sends the page window a message every 10 ms and measures how long the
// page's thread took to answer it. The longest wait since the last reading
// is kept with the moment it began.
#pragma once

#include "platform/handle.h"

#include <windows.h>

#include <mutex>

namespace vexo::pagehost {

// Time between two probes.
constexpr DWORD kStallProbeIntervalMs = 10;
// How long one probe waits for an answer; a longer stall reads as this long.
constexpr UINT kStallProbeTimeoutMs = 30000;

struct Stall {
    double ms = 0;          // the longest answer time
    LONGLONG started = 0;   // performance counter when that probe was sent; 0: no probe answered yet
};

class StallProbe {
public:
    StallProbe() = default;
    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;
    ~StallProbe() { Stop(); }

    // Starts probing `window` (a window of the calling thread); false when the thread cannot start.
    bool Start(HWND window);
    // Ends and joins the probing thread; the calling thread keeps answering
    // its messages meanwhile, so a probe in flight is not left waiting.
    void Stop();
    bool running() const { return static_cast<bool>(thread_); }

    // The longest stall since the last call (or the start); starts a new period.
    Stall TakeLongest();

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Probe();

    HWND window_ = nullptr;
    UniqueHandle stop_, thread_;
    std::mutex lock_;
    Stall longest_;
};

}  // namespace vexo::pagehost
