/*
 * Turns each group of four characters into 24 bits and those into up to three bytes, appending as
 * it goes. A failure in a later group therefore leaves the bytes of the earlier ones in the
 * output.
 */
#include "services/keyword/base64_decode.h"

namespace vexo {

namespace {

int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool Base64Decode(const std::string& text, std::string* bytes) {
    bytes->clear();
    if (text.size() % 4 != 0) return false;
    for (size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        int fill = 0;
        unsigned group = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = text[at + i];
            int value = 0;
            // Fill counts as zero bits: "TQ==" gives the group 0x4D0000 with fill 2, so only 0x4D
            // is written.
            if (c == '=' && last && i >= 2) {
                ++fill;
            } else {
                value = DigitValue(c);
                // Once a fill character has been seen no digit may follow, so "TQ=A" is refused.
                if (value < 0 || fill > 0) return false;
            }
            group = group << 6 | static_cast<unsigned>(value);
        }
        bytes->push_back(static_cast<char>(group >> 16 & 0xFF));
        if (fill < 2) bytes->push_back(static_cast<char>(group >> 8 & 0xFF));
        if (fill < 1) bytes->push_back(static_cast<char>(group & 0xFF));
    }
    return true;
}

}  // namespace vexo
