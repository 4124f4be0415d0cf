// Printable GoogleTest names for table cases described in words.
#pragma once

#include <cctype>
#include <string>

namespace vexo::test {

// "missing file falls through" -> "missing_file_falls_through"
inline std::string CaseName(const char* what) {
    std::string name;
    for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

}  // namespace vexo::test
