// A frame rate as a fraction (25/1, 30000/1001), the form AVI headers keep.
#pragma once

#include <cstdint>

namespace vexo::avigen {

struct FrameRate {
    uint32_t num = 25;  // frames ...
    uint32_t den = 1;   // ... per this many seconds

    double PerSecond() const { return den ? static_cast<double>(num) / den : 0.0; }
    // Whole seconds before frame `frame` starts.
    uint64_t SecondOf(uint64_t frame) const { return frame * den / num; }
    // Index of the first frame that starts at or after `second`.
    uint64_t FirstFrameOf(uint64_t second) const { return (second * num + den - 1) / den; }
};

}  // namespace vexo::avigen
