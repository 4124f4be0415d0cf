/*
 * Moves a tagged value between script words, printed text and NPVariant. `kind` says which one
 * member counts; the others keep their defaults. ParseBareLiteral reads words, while FormatValue
 * and QuoteText write text. FromVariant makes a full copy, so the variant can be released
 * afterwards, whereas ToVariant only lends a pointer into the value's text, which must therefore
 * outlive the variant.
 */
#include "tools/pagehost/script_value.h"

#include "hosts/npapi/np_variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexo::pagehost {

ScriptValue ScriptValue::Bool(bool value) {
    ScriptValue v;
    v.kind = kBool;
    v.boolean = value;
    return v;
}

ScriptValue ScriptValue::Int(int32_t value) {
    ScriptValue v;
    v.kind = kInt;
    v.integer = value;
    return v;
}

ScriptValue ScriptValue::Double(double value) {
    ScriptValue v;
    v.kind = kDouble;
    v.number = value;
    return v;
}

ScriptValue ScriptValue::String(std::string value) {
    ScriptValue v;
    v.kind = kString;
    v.text = std::move(value);
    return v;
}

namespace {

// Compares directly because std::isdigit is undefined for negative char values, which UTF-8 bytes
// can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits[.digits][(e|E)[+-]digits], with at least one digit before or after the point.
bool LooksNumeric(std::string_view word, bool* integral) {
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < word.size() && IsDigit(word[i])) ++i, ++intDigits;
    *integral = true;
    if (i < word.size() && word[i] == '.') {
        *integral = false;
        ++i;
        while (i < word.size() && IsDigit(word[i])) ++i, ++fracDigits;
    }
    // Refuses an empty word, a lone sign and a lone point, while "5." and ".5" pass and count as
    // doubles.
    if (intDigits + fracDigits == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        *integral = false;
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < word.size() && IsDigit(word[i])) ++i, ++expDigits;
        // An exponent mark needs digits after it, so "1e" and "1e+" are no numbers.
        if (expDigits == 0) return false;
    }
    // Leftover characters refuse the word, such as "12px" or "0x10". This also keeps out the hex,
    // "inf" and "nan" spellings that strtod would take.
    return i == word.size();
}

}  // namespace

// *out is written only when the answer is true.
bool ParseBareLiteral(std::string_view word, ScriptValue* out) {
    if (word == "undefined") {
        *out = ScriptValue();
        return true;
    }
    if (word == "null") {
        *out = ScriptValue();
        out->kind = ScriptValue::kNull;
        return true;
    }
    if (word == "true" || word == "false") {
        *out = ScriptValue::Bool(word == "true");
        return true;
    }
    bool integral = false;
    if (!LooksNumeric(word, &integral)) return false;
    // The C functions need a terminating zero, which a string_view does not promise.
    std::string copy(word);
    errno = 0;
    // 2147483647 becomes an integer; 2147483648 fails the range test, falls through to strtod and
    // becomes a double. "-0" becomes the integer 0 and loses its sign, which "-0.0" keeps.
    if (integral) {
        long long value = std::strtoll(copy.c_str(), nullptr, 10);
        if (errno == 0 && value >= INT32_MIN && value <= INT32_MAX) {
            *out = ScriptValue::Int(static_cast<int32_t>(value));
            return true;
        }
    }
    // Cleared again because strtoll may have left ERANGE behind, and strtod does not reset it.
    errno = 0;
    double value = std::strtod(copy.c_str(), nullptr);
    // ERANGE can also report a result too near zero, so infinity is tested as well: "1e999" is
    // refused, "1e-999" is accepted.
    if (errno == ERANGE && std::isinf(value)) return false;
    *out = ScriptValue::Double(value);
    return true;
}

std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters; unsigned, they stay as they are.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", u);
                out += hex;
            } else {
                out += c;  // UTF-8 bytes pass through
            }
        }
    }
    out += '"';
    return out;
}

std::string FormatValue(const ScriptValue& value) {
    switch (value.kind) {
    case ScriptValue::kVoid: return "undefined";
    case ScriptValue::kNull: return "null";
    case ScriptValue::kBool: return value.boolean ? "true" : "false";
    case ScriptValue::kInt: return std::to_string(value.integer);
    case ScriptValue::kDouble: {
        // These names are for output only; ParseBareLiteral accepts none of them.
        if (std::isnan(value.number)) return "NaN";
        if (std::isinf(value.number)) return value.number > 0 ? "Infinity" : "-Infinity";
        char text[40];
        // Whole numbers as such ("1000.0"), others in the shortest form
        // that reads back as the same double.
        if (value.number == std::trunc(value.number) && std::fabs(value.number) < 1e15) {
            std::snprintf(text, sizeof text, "%.1f", value.number);
            return text;
        }
        // 0.1 is done at one digit. 17 significant digits are enough for any double, so the loop
        // ends with a text that reads back exactly.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, value.number);
            if (std::strtod(text, nullptr) == value.number) break;
        }
        std::string out = text;
        // Large whole numbers can come out bare: 1234567890123456 gets ".0" here, so that it is
        // not taken for an integer.
        if (out.find_first_of(".eE") == std::string::npos) out += ".0";
        return out;
    }
    case ScriptValue::kString: return QuoteText(value.text);
    case ScriptValue::kObject: return "[object]";
    }
    return "?";
}

ScriptValue FromVariant(const NPVariant& variant) {
    ScriptValue v;
    switch (variant.type) {
    case NPVariantType_Void: break;
    case NPVariantType_Null: v.kind = ScriptValue::kNull; break;
    case NPVariantType_Bool: v = ScriptValue::Bool(NPVARIANT_TO_BOOLEAN(variant)); break;
    case NPVariantType_Int32: v = ScriptValue::Int(NPVARIANT_TO_INT32(variant)); break;
    case NPVariantType_Double: v = ScriptValue::Double(NPVARIANT_TO_DOUBLE(variant)); break;
    case NPVariantType_String: {
        const NPString& s = NPVARIANT_TO_STRING(variant);
        // An NPString carries a length and need not end in a zero, so exactly that many bytes are
        // copied; a null pointer gives an empty string.
        v = ScriptValue::String(s.UTF8Characters ? std::string(s.UTF8Characters, s.UTF8Length) : std::string());
        break;
    }
    case NPVariantType_Object: v.kind = ScriptValue::kObject; break;
    }
    return v;
}

NPVariant ToVariant(const ScriptValue& value) {
    NPVariant v;
    switch (value.kind) {
    case ScriptValue::kNull: NULL_TO_NPVARIANT(v); break;
    case ScriptValue::kBool: BOOLEAN_TO_NPVARIANT(value.boolean, v); break;
    case ScriptValue::kInt: INT32_TO_NPVARIANT(value.integer, v); break;
    case ScriptValue::kDouble: DOUBLE_TO_NPVARIANT(value.number, v); break;
    case ScriptValue::kString:
        // The length is passed along, so a zero byte inside the text does not cut it short.
        STRINGN_TO_NPVARIANT(value.text.c_str(), static_cast<uint32_t>(value.text.size()), v);
        break;
    case ScriptValue::kVoid:
    // An object's identity is not kept in ScriptValue, so it goes out as undefined.
    case ScriptValue::kObject: VOID_TO_NPVARIANT(v); break;
    }
    return v;
}

bool SameValue(const ScriptValue& got, const ScriptValue& wanted) {
    auto numeric = [](const ScriptValue& v) { return v.kind == ScriptValue::kInt || v.kind == ScriptValue::kDouble; };
    // Each 32-bit integer is exact as a double, so 42 matches 42.0. There is no tolerance, and NaN
    // matches nothing, itself included.
    auto asDouble = [](const ScriptValue& v) { return v.kind == ScriptValue::kInt ? v.integer : v.number; };
    if (numeric(got) && numeric(wanted)) return asDouble(got) == asDouble(wanted);
    if (got.kind != wanted.kind) return false;
    switch (got.kind) {
    case ScriptValue::kBool: return got.boolean == wanted.boolean;
    case ScriptValue::kString: return got.text == wanted.text;
    default: return true;  // undefined, null, and objects (by kind only)
    }
}

}  // namespace vexo::pagehost
