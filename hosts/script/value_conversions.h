// How the plug-in binding turns script values into the arguments of the
// controller's operations, and results back into script values.
#pragma once

#include "hosts/npapi/np_api.h"
#include "hosts/script/script_members.h"

#include <string>

namespace vexo::script {

// Decimal value of the leading part of `text` (white space skipped, an
// optional sign, digits); 0 when there are no digits.
int ParseLeadingInteger(const char* text, std::size_t length);

// Integer conversion: booleans, integers, doubles (truncated), strings
// (leading decimal part); void, null, objects and a missing value (null) give 0.
int IntegerFromValue(const NPVariant* value);

// Only a 32-bit integer value converts.
bool StrictIntegerFromValue(const NPVariant* value, int* out);

// Only a string value converts; its text is decoded (DecodeScriptText).
bool TextFromValue(const NPVariant* value, std::wstring* out);

// The argument of `kind` from `value` (a missing argument is null); false
// when the value does not convert.
bool ConvertArgument(Argument kind, const NPVariant* value, ScriptData* out);

// A property write of `kind`.
bool ConvertPropertyValue(Kind kind, const NPVariant* value, ScriptData* out);

}  // namespace vexo::script
