/*
 * Builds JSON text by plain appending: Key writes the comma, quoted name and colon, and the
 * calling method then adds its value to the same body. Braces and brackets are put on only when
 * Str is called, so an object can be read and then extended further. Strings are expected to be
 * UTF-8 already; numbers, nested objects and raw JSON go in without quotes.
 */
#include "standins/common/json_writer.h"

#include "platform/text.h"

#include <cstdio>

namespace vexo::standin {

std::string JsonQuote(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string HexOf(const void* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 0xF];
    }
    return out;
}

// A non-empty body already holds a member, so a comma must come first. Repeated keys are not
// detected, and the caller has to append a value straight away.
JsonObject& JsonObject::Key(const char* key) {
    if (!body_.empty()) body_ += ',';
    body_ += JsonQuote(key);
    body_ += ':';
    return *this;
}

JsonObject& JsonObject::Text(const char* key, const std::string& utf8) {
    Key(key).body_ += JsonQuote(utf8);
    return *this;
}

JsonObject& JsonObject::Wide(const char* key, const std::wstring& text) {
    return Text(key, ToBytes(text, CP_UTF8));
}

JsonObject& JsonObject::Int(const char* key, int64_t value) {
    Key(key).body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::UInt(const char* key, uint64_t value) {
    Key(key).body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Bool(const char* key, bool value) {
    Key(key).body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Null(const char* key) {
    Key(key).body_ += "null";
    return *this;
}

JsonObject& JsonObject::Hex(const char* key, const void* bytes, size_t size) {
    return Text(key, HexOf(bytes, size));
}

JsonObject& JsonObject::Object(const char* key, const JsonObject& value) {
    Key(key).body_ += value.Str();
    return *this;
}

// The text is not checked, so malformed JSON passed here spoils the whole enclosing object.
JsonObject& JsonObject::Raw(const char* key, const std::string& json) {
    Key(key).body_ += json;
    return *this;
}

JsonArray& JsonArray::Add(const std::string& json) {
    if (!body_.empty()) body_ += ',';
    body_ += json;
    return *this;
}

}  // namespace vexo::standin
