/*
 * Carries values between the script value type and COM VARIANTs with two switches, one on the
 * value's kind and one on the VARTYPE. Text changes between UTF-8 and UTF-16 on the way. The
 * functions share no state; an object comes back only as a kind, and cannot be sent out again.
 */
#include "tools/controlhost/variant_values.h"

#include "platform/com.h"
#include "platform/text.h"

namespace vexo::controlhost {

using pagehost::ScriptValue;

bool ToVariant(const ScriptValue& value, VARIANT* out) {
    switch (value.kind) {
    case ScriptValue::kVoid: out->vt = VT_EMPTY; return true;
    case ScriptValue::kNull: out->vt = VT_NULL; return true;
    case ScriptValue::kBool:
        out->vt = VT_BOOL;
        out->boolVal = value.boolean ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case ScriptValue::kInt:
        out->vt = VT_I4;
        out->lVal = value.integer;
        return true;
    case ScriptValue::kDouble:
        out->vt = VT_R8;
        out->dblVal = value.number;
        return true;
    case ScriptValue::kString: {
        std::wstring text = ToWide(value.text, CP_UTF8);
        out->bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        // vt is set only after this test, so a failed allocation leaves the variant as empty as it
        // came in.
        if (!out->bstrVal) return false;
        out->vt = VT_BSTR;
        return true;
    }
    case ScriptValue::kObject: break;  // the command language writes no objects
    }
    return false;
}

bool FromVariant(const VARIANT& value, ScriptValue* out) {
    Variant plain;
    const VARIANT* v = &value;
    // VariantCopyInd follows the reference into a copy. plain is declared outside this block
    // because v points into it for the rest of the function.
    if (value.vt & VT_BYREF) {
        if (FAILED(::VariantCopyInd(plain.get(), const_cast<VARIANT*>(&value)))) return false;
        v = &plain.ref();
    }
    switch (v->vt) {
    case VT_EMPTY: *out = ScriptValue(); return true;
    case VT_NULL:
        *out = ScriptValue();
        out->kind = ScriptValue::kNull;
        return true;
    case VT_BOOL: *out = ScriptValue::Bool(v->boolVal != VARIANT_FALSE); return true;
    case VT_I1: *out = ScriptValue::Int(v->cVal); return true;
    case VT_UI1: *out = ScriptValue::Int(v->bVal); return true;
    case VT_I2: *out = ScriptValue::Int(v->iVal); return true;
    case VT_UI2: *out = ScriptValue::Int(v->uiVal); return true;
    case VT_I4: *out = ScriptValue::Int(v->lVal); return true;
    case VT_INT: *out = ScriptValue::Int(v->intVal); return true;
    // 2147483647 stays an integer; 2147483648 becomes a double, where a cast to int32_t would turn
    // it negative.
    case VT_UI4:
    case VT_UINT:
        // Above the signed range a script engine sees a double.
        *out = v->ulVal <= 0x7FFFFFFFu ? ScriptValue::Int(static_cast<int32_t>(v->ulVal))
                                       : ScriptValue::Double(static_cast<double>(v->ulVal));
        return true;
    case VT_R4: *out = ScriptValue::Double(v->fltVal); return true;
    case VT_R8: *out = ScriptValue::Double(v->dblVal); return true;
    // A null BSTR means an empty string. SysStringLen keeps text after an embedded null.
    case VT_BSTR:
        *out = ScriptValue::String(
            v->bstrVal ? ToBytes(std::wstring(v->bstrVal, ::SysStringLen(v->bstrVal)), CP_UTF8) : std::string());
        return true;
    // Only the kind is recorded; the pointer is not kept, so no reference is taken.
    case VT_DISPATCH:
    case VT_UNKNOWN:
        *out = ScriptValue();
        out->kind = ScriptValue::kObject;
        return true;
    default: {
        Variant number;
        // Currency, dates and 64-bit integers end up here. Integers beyond 2^53 may lose low
        // digits as doubles; a type with no numeric form, such as an array, gives false and leaves
        // out untouched.
        if (FAILED(::VariantChangeType(number.get(), const_cast<VARIANT*>(v), 0, VT_R8))) return false;
        *out = ScriptValue::Double(number.ref().dblVal);
        return true;
    }
    }
}

}  // namespace vexo::controlhost
