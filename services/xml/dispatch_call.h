// Late-bound calls on an IDispatch object by member name. The name is looked
// up on every call, so any registered version of a component can answer.
#pragma once

#include <oaidl.h>

#include <initializer_list>

namespace vexo {

// Non-owning VARIANT views for arguments; whoever owns the BSTR or object
// keeps it alive for the duration of the call.
VARIANT BstrArg(BSTR text);
VARIANT IntArg(LONG value);
VARIANT BoolArg(bool value);
VARIANT DispatchArg(IDispatch* object);

// Invokes `member` with `kind` (DISPATCH_METHOD, DISPATCH_PROPERTYGET or
// DISPATCH_PROPERTYPUT). Arguments are given in call order; they are handed
// to Invoke reversed, as automation expects. `result` may be null. Returns
// E_INVALIDARG for a null object and the HRESULT of the lookup or the call.
HRESULT InvokeByName(IDispatch* object, const wchar_t* member, WORD kind,
                     std::initializer_list<VARIANT> args, VARIANT* result);

inline HRESULT CallMethod(IDispatch* object, const wchar_t* member,
                          std::initializer_list<VARIANT> args, VARIANT* result) {
    return InvokeByName(object, member, DISPATCH_METHOD, args, result);
}

inline HRESULT GetProperty(IDispatch* object, const wchar_t* member, VARIANT* result) {
    return InvokeByName(object, member, DISPATCH_PROPERTYGET, {}, result);
}

inline HRESULT PutProperty(IDispatch* object, const wchar_t* member, VARIANT value) {
    return InvokeByName(object, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

}  // namespace vexo
