#include "skin/animation_thread.h"

namespace vexo {

bool AnimationThread::Start(std::function<bool()> pass) {
    Stop();
    stop_ = 0;
    running_ = 1;
    bool started = thread_.Start([this, pass]() -> DWORD {
        while (!stop_) {
            const bool active = pass();
            // The rest is cut short by a stop: Stop() waits for this thread.
            for (DWORD rested = 0, rest = active ? kPassIntervalMs : kIdleIntervalMs; rested < rest && !stop_;
                 rested += kPassIntervalMs)
                ::Sleep(kPassIntervalMs);
        }
        running_ = 0;
        return 0;
    });
    if (!started) {
        running_ = 0;
        return false;
    }
    threadId_ = ::GetThreadId(thread_.handle());
    return true;
}

void AnimationThread::Stop() {
    stop_ = 1;
    if (!thread_.Running()) return;
    if (::GetCurrentThreadId() == threadId_) return;  // the pass itself asked; the loop ends after it
    thread_.Join();
    running_ = 0;
}

}  // namespace vexo
