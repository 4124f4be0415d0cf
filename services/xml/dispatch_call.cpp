/*
 * Builds argument VARIANTs and performs late-bound IDispatch calls. InvokeByName resolves the
 * member name to a DISPID, lays out the arguments and invokes; the helpers only fill in a type tag
 * and a value, so the resulting VARIANTs must not be passed to VariantClear.
 */
#include "services/xml/dispatch_call.h"

#include <algorithm>
#include <vector>

namespace vexo {

VARIANT BstrArg(BSTR text) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT IntArg(LONG value) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT BoolArg(bool value) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT DispatchArg(IDispatch* object) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
}

HRESULT InvokeByName(IDispatch* object, const wchar_t* member, WORD kind,
                     std::initializer_list<VARIANT> args, VARIANT* result) {
    if (!object || !member) return E_INVALIDARG;
    // GetIDsOfNames takes a non-const name array.
    LPOLESTR name = const_cast<LPOLESTR>(member);
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;

    // Shallow copies: Invoke does not take ownership of its arguments.
    std::vector<VARIANTARG> reversed(args.begin(), args.end());
    // Automation reads arguments last to first: a call given (a, b) must arrive as rgvarg[0] = b
    // and rgvarg[1] = a.
    std::reverse(reversed.begin(), reversed.end());

    DISPPARAMS params = {};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    DISPID putId = DISPID_PROPERTYPUT;
    // A property put must name its new value DISPID_PROPERTYPUT; standard dispatch implementations
    // refuse the call without it.
    if (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, nullptr,
                          nullptr);
}

}  // namespace vexo
