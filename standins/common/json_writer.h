// Builds one JSON object as UTF-8 text, keys in the order they are added.
// The stand-ins log every call they receive as one such object per line.
#pragma once

#include <cstdint>
#include <string>

namespace vexo::standin {

// A quoted, escaped JSON string from UTF-8 text.
std::string JsonQuote(const std::string& utf8);

class JsonObject {
public:
    JsonObject& Text(const char* key, const std::string& utf8);
    JsonObject& Wide(const char* key, const std::wstring& text);
    JsonObject& Int(const char* key, int64_t value);
    JsonObject& UInt(const char* key, uint64_t value);
    JsonObject& Bool(const char* key, bool value);
    JsonObject& Null(const char* key);
    // Bytes as lower-case hex digits, two per byte, in memory order.
    JsonObject& Hex(const char* key, const void* bytes, size_t size);
    JsonObject& Object(const char* key, const JsonObject& value);
    // An already formatted JSON value (an array built with JsonArray).
    JsonObject& Raw(const char* key, const std::string& json);

    bool empty() const { return body_.empty(); }
    std::string Str() const { return "{" + body_ + "}"; }

private:
    JsonObject& Key(const char* key);
    std::string body_;
};

// Collects formatted values into a JSON array.
class JsonArray {
public:
    JsonArray& Add(const std::string& json);
    JsonArray& Add(const JsonObject& value) { return Add(value.Str()); }
    std::string Str() const { return "[" + body_ + "]"; }

private:
    std::string body_;
};

std::string HexOf(const void* bytes, size_t size);

}  // namespace vexo::standin
