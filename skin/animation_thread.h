// The animation thread of one skin window: it runs one pass every 10 ms until
// its owner asks it to stop, and its owner joins it.
#pragma once

#include "platform/thread.h"

#include <atomic>
#include <functional>

namespace vexo {

class AnimationThread {
public:
    static constexpr DWORD kPassIntervalMs = 10;

    AnimationThread() = default;
    AnimationThread(const AnimationThread&) = delete;
    AnimationThread& operator=(const AnimationThread&) = delete;
    ~AnimationThread() { Stop(); }

    // Clears the stop flag and starts the thread (running is set before it
    // starts). A thread that is still running is stopped first.
    bool Start(std::function<void()> pass);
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
