/*
 * Builds the encoded text byte by byte, without regard to escapes already present, so encoding
 * twice turns "%20" into "%2520".
 */
#include "services/http/url_encode.h"

#include <cstdio>

namespace vexo {

namespace {
bool StaysAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-' || c == '_' || c == '*';
}
}  // namespace

std::string UrlEncode(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    // Unsigned, because a negative char would reach %02X as a sign-extended int and 0xE9 would not
    // print as E9.
    for (unsigned char c : bytes) {
        if (StaysAsIs(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace vexo
