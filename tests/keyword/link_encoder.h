// Encoders of the product's links, the inverses of the decoders the keyword
// check uses, built from the same constants: what the product's servers do
// when they hand such links out.
#pragma once

#include <string>

namespace vexo::test {

// 40 hexadecimal digits in clear to the segment an http link carries.
std::string ScrambleHashSegment(const std::string& clearHex);

// An address without "http://" to the text after "vxhtp://", with `passes`
// (0..9) rounds of the chunk layer. The address must encode to at least 20
// Base64 characters (15 bytes or more).
std::string EncodeHttpLink(const std::string& address, unsigned passes);

}  // namespace vexo::test
