/*
 * Times the page thread from outside: a second thread sends the window a message, measures the
 * answer and keeps the largest result, which TakeLongest swaps for an empty one under the same
 * lock. Stop sets an event that ends the loop, then joins before either handle is closed.
 */
#include "tools/pagehost/stall_probe.h"

#include "tools/pagehost/host_clock.h"

namespace vexo::pagehost {

bool StallProbe::Start(HWND window) {
    Stop();
    window_ = window;
    stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_) return false;
    thread_.reset(::CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

void StallProbe::Stop() {
    if (!thread_) return;
    ::SetEvent(stop_.get());
    HANDLE thread = thread_.get();
    // The probe may be waiting for this very thread to answer.
    while (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        // Peeking delivers waiting sent messages even though it removes nothing from the queue.
        // Without it a probe in flight would hold up the join until its own time-out.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread_.reset();
    stop_.reset();
}

Stall StallProbe::TakeLongest() {
    std::lock_guard<std::mutex> hold(lock_);
    Stall out = longest_;
    longest_ = Stall();
    return out;
}

DWORD WINAPI StallProbe::ThreadMain(void* self) {
    static_cast<StallProbe*>(self)->Probe();
    return 0;
}

void StallProbe::Probe() {
    // This wait is both the pause between probes and the exit test.
    while (::WaitForSingleObject(stop_.get(), kStallProbeIntervalMs) == WAIT_TIMEOUT) {
        LONGLONG sent = HostClock::Counter();
        DWORD_PTR answer = 0;
        // WM_NULL does nothing: the time is all the page thread's being busy.
        ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kStallProbeTimeoutMs, &answer);
        double ms = HostClock::ToMs(HostClock::Counter() - sent);
        std::lock_guard<std::mutex> hold(lock_);
        if (!longest_.started || ms > longest_.ms) longest_ = Stall{ms, sent};
    }
}

}  // namespace vexo::pagehost
