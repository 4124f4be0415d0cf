/*
 * Measures throughput with a ring of time buckets. Add and Rate both roll the ring forward to the
 * current tick under the lock, so stale buckets are cleared even when no bytes arrive.
 */
#include "standins/net/rate_meter.h"

#include <algorithm>

namespace vexo::net {

void RateMeter::Advance(DWORD now) const {
    // Unsigned subtraction stays right when the tick count wraps.
    DWORD steps = (now - bucketStart_) / kBucketMs;
    if (steps == 0) return;
    // After a long pause one trip round the ring clears everything.
    for (DWORD i = 0; i < std::min<DWORD>(steps, kBuckets); ++i) {
        newest_ = (newest_ + 1) % kBuckets;
        buckets_[newest_] = 0;
    }
    // Moves by whole buckets to keep the remainder: 600 ms gives two steps, and 100 ms stay in the
    // newest bucket.
    bucketStart_ += steps * kBucketMs;
}

void RateMeter::Add(size_t bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    DWORD now = ::GetTickCount();
    if (!started_) {
        started_ = true;
        firstTick_ = now;
        bucketStart_ = now;
        newest_ = 0;
        buckets_.fill(0);
    }
    Advance(now);
    buckets_[newest_] += bytes;
}

unsigned int RateMeter::Rate() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (!started_) return 0;
    DWORD now = ::GetTickCount();
    Advance(now);
    unsigned long long sum = 0;
    for (unsigned long long b : buckets_) sum += b;
    // The window ends at now and reaches back over the full buckets behind it.
    DWORD window = static_cast<DWORD>(kBucketMs * (kBuckets - 1)) + (now - bucketStart_);
    window = std::min(window, now - firstTick_);
    // The floor avoids division by zero and a wild rate from the first bytes.
    window = std::max<DWORD>(window, kBucketMs);
    return static_cast<unsigned int>(
        std::min<unsigned long long>(sum * 1000 / window, 0xFFFFFFFFu));
}

}  // namespace vexo::net
