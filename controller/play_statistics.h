// One player's figures for the statistics it sends around playback: why and
// since when it buffers, and how long it has played. Kept per controller so
// that two players on one page never mix their figures. User-interface
// thread only.
#pragma once

#include <windows.h>

namespace vexo {

constexpr int kBufferCauseNone = -1;
constexpr int kBufferCauseFirstOpen = 1;
constexpr int kBufferCauseSeek = 2;
constexpr int kBufferCauseStall = 3;
constexpr int kBufferCausePaused = -2;

// A buffering that follows a seek counts as caused by it only this soon.
constexpr DWORD kSeekBufferingWindowMs = 1000;

class PlayStatistics {
public:
    // Why the next buffering happens (an open, a seek), from now.
    void ExpectBuffering(int cause, DWORD now);
    void SetPaused() { cause_ = kBufferCausePaused; }
    // The engine began buffering: a pause and an open keep their cause and
    // start, a seek keeps its cause within the window, anything else is a
    // stall.
    void BufferingStarted(DWORD now);
    int Cause() const { return cause_; }
    bool Buffering() const { return buffering_; }
    void SetBuffering(bool on) { buffering_ = on; }

    // The buffering record due now: true with its cause and length when one
    // is to be sent (not a release, a real cause, the task not complete,
    // time has passed). The cause and start are cleared either way.
    bool TakeBuffering(DWORD now, bool release, unsigned progressPermille, int* cause, DWORD* ms);

    // Play-time accounting: timing runs while the state is "playing" and
    // the engine is not buffering.
    void StartTiming(DWORD now);
    void StopTiming(DWORD now);
    bool Timing() const { return timing_; }
    // Whole seconds played; clears the account.
    unsigned TakePlayedSeconds();

private:
    int cause_ = kBufferCauseNone;
    DWORD startTick_ = static_cast<DWORD>(-1);
    bool buffering_ = false;
    DWORD playedMs_ = 0;
    DWORD playStart_ = 0;
    bool timing_ = false;
};

}  // namespace vexo
