#include "services/keyword/base64_decode.h"
#include "services/keyword/link_code_constants.h"
#include "services/keyword/link_codes.h"

#include <algorithm>

namespace vexo {

namespace {

using namespace link_code;

char Add(char c, int value) { return static_cast<char>(static_cast<unsigned char>(c) + value); }

// The first layer: escapes mapped back, then the position-dependent shift.
std::string Unshift(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        for (const Escape& e : kEscapes)
            if (text[i] == e.written) {
                text[i] = e.plain;
                break;
            }
        text[i] = Add(text[i], -kShift[i % 10]);
    }
    return text;
}

// One pass of the chunk layer: chunk lengths walk the sequence from entry
// `pass`; a chunk's characters lose (odd pass) or gain (even pass) its
// length, then the chunk is reversed.
void UndoChunkPass(std::string& text, unsigned pass) {
    size_t at = 0;
    for (size_t entry = pass - 1; at < text.size(); entry = (entry + 1) % 9) {
        const size_t length = std::min<size_t>(kChunkLengths[entry], text.size() - at);
        const int amount = static_cast<int>(length > 10 ? length % 10 : length);
        for (size_t i = at; i < at + length; ++i) text[i] = Add(text[i], pass % 2 ? -amount : amount);
        std::reverse(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(at + length));
        at += length;
    }
}

}  // namespace

std::optional<std::string> DecodeHttpLink(const std::string& text) {
    std::string inner;
    if (!Base64Decode(Unshift(text), &inner) || inner.size() <= kPassDigitAt) return std::nullopt;
    const char digit = inner[kPassDigitAt];
    const unsigned passes = digit >= '0' && digit <= '9' ? static_cast<unsigned>(digit - '0') : 0;
    inner.erase(kPassDigitAt, 1);
    for (size_t i = 0; i < inner.size(); ++i) {
        const int step = kSteps[i % 3];
        inner[i] = Add(inner[i], i % 2 == 0 ? step : -step);
    }
    for (unsigned pass = passes; pass >= 1; --pass) UndoChunkPass(inner, pass);
    std::string address;
    if (!Base64Decode(inner, &address)) return std::nullopt;
    return address;
}

}  // namespace vexo
