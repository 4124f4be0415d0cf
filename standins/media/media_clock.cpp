/*
 * Keeps a position as a base plus the counter ticks since that base was taken; it has no lock, so
 * callers must serialise access.
 */
#include "standins/media/media_clock.h"

namespace vexo::media {

MediaClock::MediaClock() {
    LARGE_INTEGER f{};
    if (::QueryPerformanceFrequency(&f) && f.QuadPart > 0) frequency_ = f.QuadPart;
}

long long MediaClock::Ticks() const {
    LARGE_INTEGER t{};
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

MediaTime MediaClock::Now() const {
    if (!running_) return base_;
    long long elapsed = Ticks() - baseTicks_;
    // 1,500,000 ticks at 3,000,000 per second add 5,000,000, half a second.
    return base_ + static_cast<MediaTime>(static_cast<long double>(elapsed) * 10'000'000 / frequency_);
}

void MediaClock::Set(MediaTime position) {
    base_ = position;
    baseTicks_ = Ticks();
}

void MediaClock::Run() {
    // Restarting a running clock would drop the time elapsed since baseTicks_.
    if (running_) return;
    baseTicks_ = Ticks();
    running_ = true;
}

void MediaClock::Stop() {
    if (!running_) return;
    // Must come before running_ is cleared, or Now would return the old base.
    base_ = Now();
    running_ = false;
}

}  // namespace vexo::media
