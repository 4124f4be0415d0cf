// The link text a page writes into `URL`: pages percent-encode links either
// as "%uXXXX" UTF-16 units or as bytes of the Chinese code page.
#pragma once

#include <string>

namespace vexo {

// A text with "%" is decoded ("%uXXXX" units when the first "%" is followed
// by "u", else "%XX" bytes read in code page 936; "%%" is "%" either way);
// a text without one is trimmed of white space at both ends.
std::wstring DecodeScriptUrl(const std::wstring& text);

}  // namespace vexo
