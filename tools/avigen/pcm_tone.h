// 16-bit PCM sine tones: the clip's audio streams are plain tones of known
// pitch, so a listener (or a test) can tell stream 1 from stream 2.
#pragma once

#include <cstdint>
#include <string>

namespace vexo::avigen {

// Appends `count` sample frames (every channel the same) of a sine at `hz`,
// starting at sample index `first` of the stream, little-endian 16-bit.
void AppendTone(std::string* out, uint32_t hz, uint32_t sampleRate, int channels, uint64_t first,
                uint32_t count);

}  // namespace vexo::avigen
