// Character references in attribute values (&amp;, &lt;, &#39;, &#x4E2D; ...)
// turned into the UTF-8 text they stand for.
#pragma once

#include <string>
#include <string_view>

namespace vexo::pagehost {

// A reference that is not recognised, or lacks its ";", stays as written.
std::string DecodeEntities(std::string_view text);

// The UTF-8 bytes of one code point; U+FFFD for what is not a character.
std::string Utf8FromCodePoint(unsigned long codePoint);

}  // namespace vexo::pagehost
