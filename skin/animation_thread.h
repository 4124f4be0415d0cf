// The animation of one skin window: a thread that runs while something moves
// and is gone while nothing does. A wake-up (an element became dirty, a fade
// or an animation is under way, the window was shown) brings a pass, and
// after it at most one pass every 10 ms for as long as wake-ups keep coming;
// a thread that has had nothing to do for a while ends, and the next wake-up
// starts another. An idle window neither wakes the processor nor keeps a
// thread (each costs its stack and the system's per-thread memory). The
// owner starts it, asks it to stop and joins it.
#pragma once

#include "platform/handle.h"
#include "platform/thread.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace vexo {

class AnimationThread {
public:
    static constexpr DWORD kPassIntervalMs = 10;
    // How long a thread waits for a wake-up before it ends.
    static constexpr DWORD kLingerMs = 1000;

    AnimationThread();
    AnimationThread(const AnimationThread&) = delete;
    AnimationThread& operator=(const AnimationThread&) = delete;
    ~AnimationThread() { Stop(); }

    // Clears the stop flag and starts the animation (running is set before
    // the thread starts) with one pass asked for. One still running is
    // stopped first. The pass answers true when another one must follow (it
    // painted, or it could not look this time).
    bool Start(std::function<bool()> pass);
    // Asks for a pass; any thread may call it. Wake-ups that come while a
    // pass or its rest is under way make one further pass. Between Start and
    // a stop, a thread is started when none is alive.
    void Wake();
    // Asks the animation to wind down without waiting for its thread.
    void RequestStop();
    // Asks it to end and waits until its thread has (not when called from
    // the animation thread itself, which then only asks).
    void Stop();
    void ClearStop() { stop_ = 0; }

    bool StopRequested() const { return stop_ != 0; }
    // Started and not stopped, or its thread has not ended yet.
    bool Running() const { return running_ != 0; }
    // A thread exists right now.
    bool ThreadAlive() const { return alive_ != 0; }
    // Passes run since the animation was started.
    unsigned Passes() const { return passes_; }
    // No pass is under way or asked for.
    bool Resting() const { return (resting_ != 0 || alive_ == 0) && wakes_ == wakesSeen_; }

private:
    // Starts a thread; the lock is held and none is alive.
    bool Launch();
    DWORD Loop();

    std::mutex lock_;  // guards starting and ending threads
    std::function<bool()> pass_;
    Thread thread_;
    std::atomic<DWORD> threadId_{0};
    UniqueHandle wake_;  // auto-reset
    bool enabled_ = false;  // between Start and a stop; under the lock
    std::atomic<int> alive_{0};
    std::atomic<int> running_{0};
    std::atomic<int> stop_{0};
    std::atomic<int> resting_{0};
    std::atomic<unsigned> passes_{0};
    std::atomic<unsigned> wakes_{0};      // wake-ups asked for
    std::atomic<unsigned> wakesSeen_{0};  // of them, those the last pass answered
};

}  // namespace vexo
