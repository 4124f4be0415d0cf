// Percent-encoding of query values as the services the player talks to
// expect them: blanks as "+", every byte outside a small safe set as %XX.
#pragma once

#include <string>

namespace vexo {

// Letters, digits and ". - _ *" stay; a blank becomes "+"; every other byte
// (each byte of a multi-byte ANSI character included) becomes "%" and two
// upper-case hex digits.
std::string UrlEncode(const std::string& bytes);

}  // namespace vexo
