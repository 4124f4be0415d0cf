// Number reading for attribute texts that must not depend on any locale:
// configuration files are shared between machines and programs.
#pragma once

#include <string>

namespace vexo {

// The text without leading and trailing blanks (space, tab, CR, LF, VT, FF).
std::wstring TrimSpace(const std::wstring& text);

// Reads a decimal number the way strtod does in the "C" locale: leading
// blanks and a sign allowed, "." as the decimal point, an optional exponent,
// reading stops at the first character that does not fit; 0 without digits.
double ParseDecimal(const std::wstring& text);

}  // namespace vexo
