// The animation thread of one skin window: it runs one pass every 10 ms until
// its owner asks it to stop, and its owner joins it. A pass that had nothing
// to look at (its window is hidden) is followed by a longer rest, so hidden
// windows do not keep waking the processor.
#pragma once

#include "platform/thread.h"

#include <atomic>
#include <functional>

namespace vexo {

class AnimationThread {
public:
    static constexpr DWORD kPassIntervalMs = 10;
    static constexpr DWORD kIdleIntervalMs = 100;

    AnimationThread() = default;
    AnimationThread(const AnimationThread&) = delete;
    AnimationThread& operator=(const AnimationThread&) = delete;
    ~AnimationThread() { Stop(); }

    // Clears the stop flag and starts the thread (running is set before it
    // starts). A thread that is still running is stopped first. The pass
    // answers false when it had nothing to look at.
    bool Start(std::function<bool()> pass);
    // Asks the thread to wind down without waiting for it.
    void RequestStop() { stop_ = 1; }
    // Asks the thread to end and waits until it has (not when called from the
    // animation thread itself, which then only asks).
    void Stop();
    void ClearStop() { stop_ = 0; }

    bool StopRequested() const { return stop_ != 0; }
    bool Running() const { return running_ != 0; }

private:
    Thread thread_;
    DWORD threadId_ = 0;
    std::atomic<int> running_{0};
    std::atomic<int> stop_{0};
};

}  // namespace vexo
