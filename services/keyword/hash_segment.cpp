/*
 * Reads up to 40 hex digits as 20 bytes, then restores them as five little-endian words, each by
 * an XOR and a left rotation whose width comes from a table. The result has 40 upper-case digits
 * whatever the length of the input.
 */
#include "services/keyword/link_code_constants.h"
#include "services/keyword/link_codes.h"

#include <cstdint>

namespace vexo {

namespace {

constexpr size_t kSegmentBytes = 20;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UnscrambleHashSegment(const std::string& segment) {
    unsigned char bytes[kSegmentBytes] = {};
    for (size_t i = 0; i < kSegmentBytes && 2 * i + 1 < segment.size(); ++i) {
        const int high = HexValue(segment[2 * i]);
        const int low = HexValue(segment[2 * i + 1]);
        // A bad pair ends the reading, and the bytes from there on enter the steps below as zero,
        // as they do for a short segment.
        if (high < 0 || low < 0) break;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    // When the clear second byte ends in binary 10, the modulus is 3 and the five words take
    // entries 0, 1, 2, 0, 1.
    size_t position = 0;
    for (size_t w = 0; w < kSegmentBytes / 4; ++w) {
        unsigned char* at = bytes + 4 * w;
        uint32_t word = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        word ^= link_code::kHashKey;
        const unsigned bits = link_code::kHashRotations[position];
        word = (word << bits) | (word >> (32 - bits));
        for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(word >> (8 * i));
        // The table walk depends on the second byte as it is once the first
        // word is in clear; later words do not change it.
        position = (position + 1) % (1 + (bytes[1] & 3));
    }
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace vexo
