#include "skin/animation_thread.h"

namespace vexo {

AnimationThread::AnimationThread() : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool AnimationThread::Start(std::function<bool()> pass) {
    Stop();
    if (!wake_) return false;
    std::lock_guard<std::mutex> hold(lock_);
    pass_ = std::move(pass);
    stop_ = 0;
    passes_ = 0;
    wakesSeen_ = wakes_.load();
    enabled_ = true;
    running_ = 1;
    // The first pass paints what the new tree marked dirty.
    ++wakes_;
    ::SetEvent(wake_.get());
    if (Launch()) return true;
    enabled_ = false;
    running_ = 0;
    return false;
}

bool AnimationThread::Launch() {
    alive_ = 1;
    resting_ = 0;
    if (!thread_.Start([this] { return Loop(); })) {  // joins the thread that ended before
        alive_ = 0;
        return false;
    }
    threadId_ = ::GetThreadId(thread_.handle());
    return true;
}

DWORD AnimationThread::Loop() {
    for (;;) {
        resting_ = 1;
        const DWORD waited = ::WaitForSingleObject(wake_.get(), kLingerMs);
        resting_ = 0;
        if (waited == WAIT_TIMEOUT) {
            std::lock_guard<std::mutex> hold(lock_);
            // A wake-up that came just now is taken up; otherwise the next
            // one starts a new thread.
            if (wakes_ != wakesSeen_ && !stop_) continue;
            alive_ = 0;
            if (!enabled_) running_ = 0;
            return 0;
        }
        wakesSeen_ = wakes_.load();
        if (stop_) break;
        ++passes_;
        if (pass_()) Wake();
        // At most one pass per interval, however many wake-ups came.
        ::Sleep(kPassIntervalMs);
    }
    std::lock_guard<std::mutex> hold(lock_);
    alive_ = 0;
    running_ = 0;
    return 0;
}

void AnimationThread::Wake() {
    ++wakes_;
    ::SetEvent(wake_.get());
    // A thread about to end decides under the lock, after it looked at the
    // wake-ups: either it saw this one or it is gone when we look.
    std::lock_guard<std::mutex> hold(lock_);
    if (enabled_ && !stop_ && !alive_) Launch();
}

void AnimationThread::RequestStop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = 1;
        enabled_ = false;
        if (!alive_) running_ = 0;
    }
    ::SetEvent(wake_.get());
}

void AnimationThread::Stop() {
    RequestStop();
    if (::GetCurrentThreadId() == threadId_ && alive_) return;  // the pass itself asked; the loop ends after it
    thread_.Join();
    running_ = 0;
}

}  // namespace vexo
