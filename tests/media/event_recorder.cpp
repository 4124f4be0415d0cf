/*
 * Turns each engine callback into a short text event and stores it with its thread id under one
 * mutex, then wakes the waiting tests. A wait checks its condition against the whole list after
 * each wake-up, so events that came before the wait count too. Readers get copies, which stay
 * stable while the engine adds more.
 */
#include "tests/media/event_recorder.h"

#include <chrono>

namespace vexo::test {

int EventRecorder::OnEngineEvent(int code, int wParam, int lParam) {
    // Runs before the lock is taken, so a handler may call Events() or Count() without blocking on
    // mutex_; the current event is not in the list yet.
    if (onEvent) onEvent(code, wParam, lParam);
    std::string name;
    switch (code) {
        case kEngineEventStateChanged: name = "S" + std::to_string(lParam); break;
        case kEngineEventBufferingStart: name = "B"; break;
        case kEngineEventBufferingEnd: name = "E"; break;
        case kEngineEventEndOfMedia: name = "END"; break;
        case kEngineEventAudioStreams: name = "A" + std::to_string(wParam); break;
        default: name = "#" + std::to_string(code); break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // wParam is the record count and lParam the array's address; assign replaces the list of an
    // earlier event.
    if (code == kEngineEventAudioStreams && wParam > 0 && lParam) {
        // The records live only during the call, as the player knows.
        const auto* records = reinterpret_cast<const AudioStreamRecord*>(static_cast<intptr_t>(lParam));
        audio_.assign(records, records + wParam);
    }
    events_.push_back(name);
    // Pushed under the same lock as the name, so index i means the same event in both lists.
    threads_.push_back(::GetCurrentThreadId());
    changed_.notify_all();
    return 0;
}

std::vector<std::string> EventRecorder::Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<DWORD> EventRecorder::Threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
}

std::vector<AudioStreamRecord> EventRecorder::AudioRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    return audio_;
}

size_t EventRecorder::Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

void EventRecorder::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    threads_.clear();
    audio_.clear();
}

bool EventRecorder::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                              DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // done runs with mutex_ held: it must use the vector it is given, since calling Events() or
    // Count() there would lock twice.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done(events_); });
}

bool EventRecorder::WaitFor(const std::string& name, size_t from, DWORD timeoutMs) {
    return WaitUntil([&](const std::vector<std::string>& e) { return IndexOf(e, name, from) >= 0; },
                     timeoutMs);
}

int IndexOf(const std::vector<std::string>& events, const std::string& name, size_t from) {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace vexo::test
