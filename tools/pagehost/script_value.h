// A script value as the page host's commands write and print it: undefined,
// null, true/false, integers, doubles, "strings" and objects. Converted to
// and from the plug-in interface's NPVariant.
#pragma once

#include "hosts/npapi/np_runtime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexo::pagehost {

struct ScriptValue {
    enum Kind { kVoid, kNull, kBool, kInt, kDouble, kString, kObject };
    Kind kind = kVoid;
    bool boolean = false;
    int32_t integer = 0;
    double number = 0;
    std::string text;  // UTF-8

    static ScriptValue Bool(bool value);
    static ScriptValue Int(int32_t value);
    static ScriptValue Double(double value);
    static ScriptValue String(std::string value);
};

// A bare literal word: undefined, null, true, false, an integer (one that
// does not fit 32 bits is a double, as a script engine passes it) or a
// number with a fraction or exponent. Strings are not bare words.
bool ParseBareLiteral(std::string_view word, ScriptValue* out);

// How results are printed: undefined, null, true, 42, 1.5 (a double always
// shows a fraction or an exponent), "text" with \" \\ \n \r \t \xHH escapes,
// [object].
std::string FormatValue(const ScriptValue& value);

// Text in double quotes with the escapes FormatValue uses.
std::string QuoteText(std::string_view text);

// A copy of what a variant holds (an object only as its kind).
ScriptValue FromVariant(const NPVariant& variant);

// A variant that refers to the value's own text: for arguments the browser
// passes, which the callee neither keeps nor frees. Never for an object.
NPVariant ToVariant(const ScriptValue& value);

// Whether a result matches what a script expects: same kind and value,
// except that integers and doubles compare as numbers.
bool SameValue(const ScriptValue& got, const ScriptValue& wanted);

}  // namespace vexo::pagehost
