/*
 * Applies the listener's channel choice and volume to a block of interleaved PCM, in place. Each
 * sample passes through Load and Store, so the arithmetic is the same for 8 and 16 bits. Other
 * widths are left untouched.
 */
#include "standins/media/sample_transform.h"

#include "controller/engine_interfaces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vexo::media {

namespace {
// Samples as signed values whatever their width on the wire.
int Load(const unsigned char* p, int bits) {
    // 8-bit samples are unsigned with silence at 128, 16-bit ones signed with silence at 0.
    if (bits == 8) return static_cast<int>(p[0]) - 128;
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Store(unsigned char* p, int bits, int value) {
    if (bits == 8) {
        p[0] = static_cast<unsigned char>(std::clamp(value, -128, 127) + 128);
        return;
    }
    auto v = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    std::memcpy(p, &v, 2);
}
}  // namespace

void ApplySound(unsigned char* data, size_t bytes, int bitsPerSample, int channels,
                const SoundSettings& settings) {
    if ((bitsPerSample != 8 && bitsPerSample != 16) || channels < 1) return;
    const int width = bitsPerSample / 8;
    const size_t frameBytes = static_cast<size_t>(width) * channels;
    const int volume = settings.mute ? 0 : std::clamp(settings.volume, 0, 100);
    // An incomplete frame at the end of the block is left as it is.
    for (size_t at = 0; at + frameBytes <= bytes; at += frameBytes) {
        unsigned char* frame = data + at;
        if (channels >= 2) {
            int left = Load(frame, bitsPerSample), right = Load(frame + width, bitsPerSample);
            switch (settings.channel) {
                case kSoundLeft: right = left; break;
                case kSoundRight: left = right; break;
                // The sum is formed in int, so two loud 16-bit samples cannot overflow.
                case kSoundMixed: left = right = (left + right) / 2; break;
                default: break;  // stereo and 5.1: as recorded
            }
            Store(frame, bitsPerSample, left);
            Store(frame + width, bitsPerSample, right);
        }
        if (volume == 100) continue;
        for (int c = 0; c < channels; ++c) {
            unsigned char* p = frame + static_cast<size_t>(c) * width;
            // At volume 50 an 8-bit byte of 228 loads as 100, becomes 50 and is stored as 178.
            Store(p, bitsPerSample, Load(p, bitsPerSample) * volume / 100);
        }
    }
}

}  // namespace vexo::media
