// The key word and rotation of the scrambled envelope. Whatever writes the
// "Playlist" files must use the same two values.
#pragma once

#include <cstdint>

namespace vexo {

constexpr uint32_t kScrambleKeyWord = 0x6B3D92C5;
constexpr unsigned kScrambleRotation = 13;  // bits, 1..31

}  // namespace vexo
