/*
 * Unpacks VARIANT results into plain C++ values, checking the type tag before reading the union.
 */
#include "services/xml/dispatch_answer.h"

namespace vexo {

HRESULT AnswerObject(HRESULT hr, const Variant& answer, ComRef<IDispatch>& object) {
    object.reset();
    if (FAILED(hr)) return hr;
    const VARIANT& v = answer.ref();
    if (v.vt != VT_DISPATCH || !v.pdispVal) return E_FAIL;
    object = ComRef<IDispatch>(v.pdispVal);
    return hr;
}

std::wstring AnswerString(const Variant& answer) {
    const VARIANT& v = answer.ref();
    if (v.vt != VT_BSTR || !v.bstrVal) return {};
    // Takes the length stored with the BSTR, so text with embedded zero characters is not cut
    // short.
    return std::wstring(v.bstrVal, ::SysStringLen(v.bstrVal));
}

bool AnswerTrue(const Variant& answer) {
    const VARIANT& v = answer.ref();
    return v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE;
}

}  // namespace vexo
