// Script values (as the command language writes them) turned into the
// VARIANTs a script engine passes to IDispatch::Invoke, and results turned
// back for printing and comparing.
#pragma once

#include "tools/pagehost/script_value.h"

#include <oaidl.h>

namespace vexo::controlhost {

// undefined: VT_EMPTY, null: VT_NULL, true/false: VT_BOOL, integers: VT_I4,
// doubles: VT_R8, strings: VT_BSTR (UTF-8 to UTF-16). False when the
// string could not be allocated. `out` must be empty (VariantInit).
bool ToVariant(const pagehost::ScriptValue& value, VARIANT* out);

// VT_EMPTY: undefined, VT_NULL: null, VT_BOOL, the integer types that fit
// 32 bits: integers, VT_R4/VT_R8 and other numbers: doubles, VT_BSTR:
// strings, VT_DISPATCH/VT_UNKNOWN: objects; by-reference values are read
// through. False for a type that has no script value (the caller prints
// its number).
bool FromVariant(const VARIANT& value, pagehost::ScriptValue* out);

}  // namespace vexo::controlhost
