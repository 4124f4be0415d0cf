// Base64 of a byte string: the standard alphabet with "=" fill characters,
// no line breaks; what the link-resolution service reads its links in.
#pragma once

#include <string>

namespace vexo {

std::string Base64Encode(const std::string& bytes);

}  // namespace vexo
