// Decoders of the product's encoded links (constants in link_code_constants.h).
#pragma once

#include <optional>
#include <string>

namespace vexo {

// The 40-digit hash segment of one of the product's http links, in clear:
// 40 upper-case hexadecimal digits. Reading stops at the first pair that is
// not two hexadecimal digits; the bytes not read are 0.
std::string UnscrambleHashSegment(const std::string& segment);

// The text of a "vxhtp://" link after its prefix, decoded to the address it
// stands for, without "http://". None when it does not decode.
std::optional<std::string> DecodeHttpLink(const std::string& text);

}  // namespace vexo
