// Just enough JSON reading for the seed server's replies (/manifest, /log,
// /control): objects, arrays, strings, numbers, true, false, null.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vexo::test {

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // False when `text` is not one whole JSON value.
    static bool Parse(const std::string& text, Json* out);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool Bool() const { return boolean_; }
    int64_t Int() const { return static_cast<int64_t>(number_); }
    const std::string& Str() const { return string_; }
    size_t size() const { return kind_ == Kind::Array ? items_.size() : fields_.size(); }
    bool Has(const std::string& key) const { return fields_.count(key) != 0; }
    // A null value when the key or index is missing, so lookups chain.
    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t index) const;
    const std::vector<Json>& items() const { return items_; }

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::map<std::string, Json> fields_;
};

}  // namespace vexo::test
