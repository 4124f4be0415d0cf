#include "tools/avigen/pcm_tone.h"

#include <cmath>

namespace vexo::avigen {

void AppendTone(std::string* out, uint32_t hz, uint32_t sampleRate, int channels, uint64_t first,
                uint32_t count) {
    const double kTwoPi = 6.283185307179586;
    const double kAmplitude = 12000.0;  // well below full scale: no clipping anywhere
    out->reserve(out->size() + static_cast<size_t>(count) * channels * 2);
    for (uint32_t i = 0; i < count; ++i) {
        // Phase from the exact integer product, so sample n is the same value
        // however the stream is cut into chunks.
        uint64_t cycles = (uint64_t{hz} * (first + i)) % sampleRate;
        double phase = kTwoPi * static_cast<double>(cycles) / sampleRate;
        auto value = static_cast<int16_t>(std::lround(kAmplitude * std::sin(phase)));
        for (int c = 0; c < channels; ++c) {
            out->push_back(static_cast<char>(value & 0xFF));
            out->push_back(static_cast<char>((value >> 8) & 0xFF));
        }
    }
}

}  // namespace vexo::avigen
