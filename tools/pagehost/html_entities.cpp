/*
 * Decodes character references in one pass from left to right. DecodeEntities cuts out the text
 * between "&" and ";", tries it as a number, then as one of the names in kNamed, and copies the
 * "&" unchanged when neither fits. Utf8FromCodePoint supplies the bytes for the numeric ones.
 */
#include "tools/pagehost/html_entities.h"

#include <cstdlib>

namespace vexo::pagehost {

namespace {

struct NamedEntity {
    std::string_view name;
    std::string_view text;
};

// The references test pages use; anything else is left alone.
constexpr NamedEntity kNamed[] = {
    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"},
};

// "#39" or "#x27" (without "&" and ";"); false when it is not a number.
bool NumericReference(std::string_view body, unsigned long* codePoint) {
    if (body.size() < 2 || body[0] != '#') return false;
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits at most keep the value within 32 bits, as FFFFFFFF just fits, so the loop
    // cannot overflow. "#x" alone ends here with no digits.
    if (digits.empty() || digits.size() > 8) return false;
    unsigned long value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    *codePoint = value;
    return true;
}

}  // namespace

std::string Utf8FromCodePoint(unsigned long cp) {
    // Zero, surrogates and values above 10FFFF have no valid encoding here and become U+FFFD,
    // which is written as EF BF BD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+4E2D becomes E4 B8 AD.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        size_t semicolon = text.find(';', i + 1);
        // A reference is short; a far ";" belongs to something else.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        std::string_view body = text.substr(i + 1, semicolon - i - 1);
        unsigned long codePoint = 0;
        bool decoded = false;
        if (NumericReference(body, &codePoint)) {
            out += Utf8FromCodePoint(codePoint);
            decoded = true;
        } else {
            // Names match exactly, so "&AMP;" stays as written.
            for (const NamedEntity& entity : kNamed) {
                if (body == entity.name) {
                    out += entity.text;
                    decoded = true;
                    break;
                }
            }
        }
        // A decoded reference is skipped whole and its result is not scanned again, so "&amp;lt;"
        // gives "&lt;" and not "<". Otherwise just the "&" is copied and the scan goes on behind
        // it, which lets "&x&lt;" still become "&x<".
        if (decoded)
            i = semicolon + 1;
        else
            out += text[i++];
    }
    return out;
}

}  // namespace vexo::pagehost
