// The scrambling constants of the product's encoded links: the hash segment
// of its http links and its "vxhtp://" links. Whatever encodes those links
// must use exactly these values.
#pragma once

#include <cstdint>

namespace vexo::link_code {

// Hash segment: each 32-bit word is XORed with the key, then rotated left by
// an entry of the table.
constexpr uint32_t kHashKey = 0x3A91C4E7;
constexpr unsigned kHashRotations[8] = {5, 11, 3, 17, 7, 13, 2, 19};

// "vxhtp://" links. After the character shift a link holds only characters
// 43..94 and 97..126; the three of them a link cannot carry are written as
// characters the shift never produces.
struct Escape {
    char plain;
    char written;
};
constexpr Escape kEscapes[3] = {{'/', '_'}, {'?', '!'}, {'\\', '*'}};
constexpr unsigned char kShift[10] = {3, 1, 4, 1, 0, 2, 4, 3, 2, 1};
constexpr unsigned char kSteps[3] = {2, 5, 3};
constexpr unsigned kChunkLengths[9] = {3, 4, 6, 8, 11, 13, 16, 19, 23};
// The position of the pass-count digit in the text after the first decoding.
constexpr size_t kPassDigitAt = 20;

}  // namespace vexo::link_code
