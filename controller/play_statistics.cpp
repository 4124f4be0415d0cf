/*
 * Keeps two accounts from the ticks its callers pass in: the cause and start of a buffering, and
 * the time played. A cause, set ahead of the buffering or when it starts, waits for TakeBuffering,
 * which reports it if due and clears it either way. Play time adds up between StartTiming and
 * StopTiming until TakePlayedSeconds empties it.
 */
#include "controller/play_statistics.h"

namespace vexo {

namespace {
constexpr DWORD kNoTick = static_cast<DWORD>(-1);
constexpr unsigned kTaskCompletePermille = 1000;
}  // namespace

void PlayStatistics::ExpectBuffering(int cause, DWORD now) {
    cause_ = cause;
    startTick_ = now;
}

void PlayStatistics::BufferingStarted(DWORD now) {
    // The buffering an open starts with is counted from the open: the
    // engine may report its start as well as the state.
    if (cause_ == kBufferCausePaused || cause_ == kBufferCauseFirstOpen) return;
    // After a seek at tick 5000, a buffering at 6000 still belongs to the seek; one at 6001
    // becomes a stall.
    if (cause_ != kBufferCauseSeek || now - startTick_ > kSeekBufferingWindowMs) cause_ = kBufferCauseStall;
    startTick_ = now;
}

bool PlayStatistics::TakeBuffering(DWORD now, bool release, unsigned progressPermille, int* cause,
                                   DWORD* ms) {
    const bool due = !release &&
                     (cause_ == kBufferCauseFirstOpen || cause_ == kBufferCauseSeek ||
                      cause_ == kBufferCauseStall) &&
                     progressPermille < kTaskCompletePermille && startTick_ != kNoTick &&
                     now != startTick_;
    if (due) {
        *cause = cause_;
        *ms = now - startTick_;
    }
    cause_ = kBufferCauseNone;
    startTick_ = kNoTick;
    return due;
}

void PlayStatistics::StartTiming(DWORD now) {
    playStart_ = now;
    timing_ = true;
}

void PlayStatistics::StopTiming(DWORD now) {
    if (!timing_) return;
    playedMs_ += now - playStart_;
    timing_ = false;
}

unsigned PlayStatistics::TakePlayedSeconds() {
    // An interval still running is not counted, so StopTiming has to come first. 2750 ms gives 2,
    // and the remaining 750 ms are dropped.
    const unsigned seconds = playedMs_ / 1000;
    playedMs_ = 0;
    playStart_ = 0;
    timing_ = false;
    return seconds;
}

}  // namespace vexo
