// Reads the stand-ins' JSON-lines logs back in tests: a small parser for one
// JSON value and a reader of a whole log file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vexo::test {

class JsonValue {
public:
    enum class Kind { Missing, Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    bool missing() const { return kind_ == Kind::Missing; }
    bool is_null() const { return kind_ == Kind::Null; }

    // Member or element access; a Missing value when there is none, so
    // chains like line["fields"]["hash"] never fail halfway.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    size_t size() const;  // elements of an array, members of an object

    // The text of a string, else "".
    const std::string& str() const { return text_; }
    // The value of a number (integers up to 2^53 are exact), else 0.
    double num() const { return number_; }
    long long integer() const { return static_cast<long long>(number_); }
    bool boolean() const { return boolean_; }
    bool has(const std::string& key) const { return members_.count(key) != 0; }

    // Parses one JSON text; false when it is not exactly one valid value.
    static bool Parse(const std::string& text, JsonValue* out);

private:
    friend class JsonParser;
    Kind kind_ = Kind::Missing;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> elements_;
    std::map<std::string, JsonValue> members_;
};

// Every line of a JSON-lines file. `bad` counts lines that are not valid JSON.
struct JsonLines {
    std::vector<JsonValue> lines;
    int bad = 0;
};
JsonLines ReadJsonLines(const std::wstring& path);
// Reads the file until it holds at least `count` valid lines or `timeoutMs`
// has passed (for logs written by another process at its own pace).
JsonLines WaitForJsonLines(const std::wstring& path, size_t count, unsigned timeoutMs);

}  // namespace vexo::test
