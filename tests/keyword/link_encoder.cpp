/*
 * Turns clear hashes and addresses into the scrambled text that links carry, so that tests can
 * hand the decoders input with a known answer. A hash is rotated and keyed word by word. An
 * address goes through Base64, the chunk passes, a stepwise shift, the insertion of the pass
 * digit, a second Base64, and a last shift with escapes. A decoder has to undo these layers in the
 * opposite order, so a change of order here breaks the round trip.
 */
#include "tests/keyword/link_encoder.h"

#include "controller/links/base64.h"
#include "services/keyword/link_code_constants.h"

#include <algorithm>
#include <cstdint>

namespace vexo::test {

namespace {

using namespace link_code;

// The byte counts as 0 to 255 before the addition and the sum is cut to eight bits, so adding the
// negated value restores it.
char Add(char c, int value) { return static_cast<char>(static_cast<unsigned char>(c) + value); }

// Expects a hexadecimal digit; other characters are not detected and give a meaningless value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The chunk pass the decoder undoes: the chunk reversed first, then the
// amount given back.
void ChunkPass(std::string& text, unsigned pass) {
    size_t at = 0;
    // The pass must be at least 1, since pass - 1 is unsigned and would wrap.
    for (size_t entry = pass - 1; at < text.size(); entry = (entry + 1) % 9) {
        const size_t length = std::min<size_t>(kChunkLengths[entry], text.size() - at);
        // A length of 7 gives 7 and 10 gives 10, but 13 gives 3 and 20 gives 0. The last chunk may
        // be cut short by the end of the text, and its amount follows the shortened length.
        const int amount = static_cast<int>(length > 10 ? length % 10 : length);
        std::reverse(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(at + length));
        for (size_t i = at; i < at + length; ++i) text[i] = Add(text[i], pass % 2 ? amount : -amount);
        at += length;
    }
}

}  // namespace

// The text must hold at least 40 digits; its length is not checked.
std::string ScrambleHashSegment(const std::string& clearHex) {
    unsigned char bytes[20] = {};
    for (size_t i = 0; i < 20; ++i)
        bytes[i] = static_cast<unsigned char>(HexValue(clearHex[2 * i]) << 4 | HexValue(clearHex[2 * i + 1]));
    // The decoder's table walk follows the second byte in clear.
    const unsigned modulus = 1 + (bytes[1] & 3);
    // With a second byte of 43 hexadecimal the modulus is 4 and the five words use entries 0, 1,
    // 2, 3, 0.
    size_t position = 0;
    for (size_t w = 0; w < 5; ++w) {
        unsigned char* at = bytes + 4 * w;
        uint32_t word = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        const unsigned bits = kHashRotations[position];
        // The rotation must lie between 1 and 31, as a shift by 32 is undefined.
        word = ((word >> bits) | (word << (32 - bits))) ^ kHashKey;
        for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(word >> (8 * i));
        position = (position + 1) % modulus;
    }
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string EncodeHttpLink(const std::string& address, unsigned passes) {
    std::string inner = Base64Encode(address);
    for (unsigned pass = 1; pass <= passes; ++pass) ChunkPass(inner, pass);
    for (size_t i = 0; i < inner.size(); ++i) {
        const int step = kSteps[i % 3];
        inner[i] = Add(inner[i], i % 2 == 0 ? -step : step);
    }
    // The digit goes in after the shift, so a decoder can read it before it undoes anything else.
    // An inner text shorter than kPassDigitAt makes insert throw.
    inner.insert(kPassDigitAt, 1, static_cast<char>('0' + passes));
    std::string text = Base64Encode(inner);
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = Add(text[i], kShift[i % 10]);
        for (const Escape& e : kEscapes)
            if (text[i] == e.plain) {
                text[i] = e.written;
                // Stopping at the first match keeps a character just written from being replaced
                // again by a later entry.
                break;
            }
    }
    return text;
}

}  // namespace vexo::test
