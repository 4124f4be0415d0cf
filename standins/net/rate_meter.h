// Download rate over the last two seconds, fed by bytes as they arrive from
// any worker thread.
#pragma once

#include <windows.h>

#include <array>
#include <mutex>

namespace vexo::net {

class RateMeter {
public:
    void Add(size_t bytes);
    // Bytes per second over the window (or the time since the first byte,
    // when that is shorter).
    unsigned int Rate() const;

private:
    static constexpr DWORD kBucketMs = 250;
    static constexpr size_t kBuckets = 8;  // 2 s

    void Advance(DWORD now) const;

    mutable std::mutex lock_;
    mutable std::array<unsigned long long, kBuckets> buckets_{};
    mutable DWORD bucketStart_ = 0;  // start tick of the newest bucket
    mutable size_t newest_ = 0;
    DWORD firstTick_ = 0;
    bool started_ = false;
};

}  // namespace vexo::net
