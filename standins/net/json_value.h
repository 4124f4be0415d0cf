// A small JSON reader for what seed servers answer (the manifest): objects,
// arrays, strings, numbers (integers exact up to 64 bits), true, false, null.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vexo::net {

class JValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    bool boolean() const { return boolean_; }
    // Integer numbers (no fraction, no exponent) are exact; false otherwise.
    bool AsInteger(long long* out) const;
    const std::string& str() const { return text_; }  // UTF-8
    const std::vector<JValue>& elements() const { return elements_; }
    // The member of that name, or null (also when this is not an object).
    const JValue* Find(const std::string& name) const;

    // Parses one JSON text (surrounding white space allowed); nesting at most
    // 64 deep. False when it is not exactly one valid value.
    static bool Parse(const std::string& text, JValue* out);

private:
    friend class JsonReader;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    bool integral_ = false;
    long long integer_ = 0;
    std::string text_;
    std::vector<JValue> elements_;
    std::vector<std::pair<std::string, JValue>> members_;
};

}  // namespace vexo::net
