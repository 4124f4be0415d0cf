// A player's callback that records every media event (with the thread it came
// on) and lets a test wait, with a time-out that keeps it from hanging, until
// the events reach a point. Events are written compactly for comparisons:
// "S<n>" play state n, "B" buffering starts, "E" buffering ends, "END" end of
// media, "A<n>" an audio-stream list of n records, "#<code>" anything else.
#pragma once

#include "controller/engine_interfaces.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::test {

class EventRecorder : public IVexoCallBack {
public:
    int OnEngineEvent(int code, int wParam, int lParam) override;

    std::vector<std::string> Events();
    std::vector<DWORD> Threads();
    std::vector<AudioStreamRecord> AudioRecords();
    size_t Count();
    void Reset();

    // True once the events satisfy done; false after timeoutMs.
    bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                   DWORD timeoutMs = 15000);
    // Waits for an event equal to name at or after index from.
    bool WaitFor(const std::string& name, size_t from = 0, DWORD timeoutMs = 15000);

    // Called (outside the recorder's lock) for each event before it is stored.
    std::function<void(int code, int wParam, int lParam)> onEvent;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<DWORD> threads_;
    std::vector<AudioStreamRecord> audio_;
};

// Index of the first event equal to name at or after from, or -1.
int IndexOf(const std::vector<std::string>& events, const std::string& name, size_t from = 0);

}  // namespace vexo::test
