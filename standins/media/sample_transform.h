// What the listener's sound settings do to PCM samples before they reach the
// sound device: the channel choice (left, right, mixed, as recorded) and the
// volume, 0 when muted.
#pragma once

#include <cstddef>

namespace vexo::media {

struct SoundSettings {
    int volume = 100;   // 0..100, linear gain in per cent
    bool mute = false;
    int channel = 0;    // kSound... of the engine contract
};

// Transforms interleaved 8-bit (unsigned) or 16-bit (signed, little-endian)
// PCM in place. The channel choice concerns the first two channels; mono
// sound keeps its one channel.
void ApplySound(unsigned char* data, size_t bytes, int bitsPerSample, int channels,
                const SoundSettings& settings);

}  // namespace vexo::media
