// Base64 decoding, standard alphabet with "=" fill characters.
#pragma once

#include <string>

namespace vexo {

// False for a character outside the alphabet, a length that is not a
// multiple of four, or fill characters anywhere but at the end.
bool Base64Decode(const std::string& text, std::string* bytes);

}  // namespace vexo
