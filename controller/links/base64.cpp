/*
 * Turns a byte string into Base64 text, taking three input bytes at a time and giving four output
 * characters.
 */
#include "controller/links/base64.h"

namespace vexo {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    // The group count is rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        // Through unsigned char, a byte of 0x80 or more does not sign-extend into the rest of the
        // group.
        const unsigned b0 = static_cast<unsigned char>(bytes[at]);
        const unsigned b1 = left > 1 ? static_cast<unsigned char>(bytes[at + 1]) : 0;
        const unsigned b2 = left > 2 ? static_cast<unsigned char>(bytes[at + 2]) : 0;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return out;
}

}  // namespace vexo
