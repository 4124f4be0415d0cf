/*
 * Converts NPAPI variants into the numbers and strings that controller operations take. The two
 * Convert functions choose a converter by the kind in the member table, and string values go on to
 * the integer parser or the text decoder. A false result means the value was refused and the
 * output was left as it was.
 */
#include "hosts/script/value_conversions.h"

#include "hosts/script/script_text_decoder.h"

#include <cmath>
#include <cstdint>

namespace vexo::script {

// Reads at most length characters and needs no terminator, which matters because an NPString
// carries its own length. " -12px" gives -12.
int ParseLeadingInteger(const char* text, std::size_t length) {
    if (!text) return 0;
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag.
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Wrapping arithmetic: an overlong number still gives a defined value.
    uint32_t value = 0;
    // Unsigned arithmetic wraps modulo 2^32, so "4294967297" gives 1.
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    // Negating while still unsigned lets "-2147483648" through without signed overflow.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

int IntegerFromValue(const NPVariant* value) {
    if (!value) return 0;
    switch (value->type) {
    case NPVariantType_Bool:
        return NPVARIANT_TO_BOOLEAN(*value) ? 1 : 0;
    case NPVariantType_Int32:
        return NPVARIANT_TO_INT32(*value);
    case NPVariantType_Double: {
        // Truncation comes before the range test, so 2147483647.9 is accepted as 2147483647. The
        // test is written negated because every comparison with NaN is false.
        const double d = std::trunc(NPVARIANT_TO_DOUBLE(*value));
        // Out of range (or not a number) has no integer: 0, rather than undefined behaviour.
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) return 0;
        return static_cast<int>(d);
    }
    case NPVariantType_String: {
        const NPString& s = NPVARIANT_TO_STRING(*value);
        return ParseLeadingInteger(s.UTF8Characters, s.UTF8Length);
    }
    default:
        return 0;
    }
}

bool StrictIntegerFromValue(const NPVariant* value, int* out) {
    if (!value || !NPVARIANT_IS_INT32(*value)) return false;
    *out = NPVARIANT_TO_INT32(*value);
    return true;
}

bool TextFromValue(const NPVariant* value, std::wstring* out) {
    if (!value || !NPVARIANT_IS_STRING(*value)) return false;
    const NPString& s = NPVARIANT_TO_STRING(*value);
    *out = DecodeScriptText(s.UTF8Characters, s.UTF8Length);
    return true;
}

bool ConvertArgument(Argument kind, const NPVariant* value, ScriptData* out) {
    switch (kind) {
    case Argument::None:
        // Succeeds without looking at the value or writing to out.
        return true;
    case Argument::Integer:
        out->number = IntegerFromValue(value);
        return true;
    case Argument::StrictInteger:
        return StrictIntegerFromValue(value, &out->number);
    case Argument::String:
        return TextFromValue(value, &out->text);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool ConvertPropertyValue(Kind kind, const NPVariant* value, ScriptData* out) {
    switch (kind) {
    case Kind::Integer:
        out->number = IntegerFromValue(value);
        return true;
    case Kind::String:
        return TextFromValue(value, &out->text);
    case Kind::None:
        return false;
    }
    return false;
}

}  // namespace vexo::script
