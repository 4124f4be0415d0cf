// Property reads, writes and method calls on a control through its
// IDispatch, as a page's script engine makes them: names resolved with
// GetIDsOfNames, then Invoke with DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT
// (the value as the named DISPID_PROPERTYPUT argument) or DISPATCH_METHOD.
// A method's [out] long parameters past the given arguments (the control's
// type information names them) are passed as VT_BYREF|VT_I4 and read back.
#pragma once

#include "tools/pagehost/script_value.h"

#include <oaidl.h>

#include <string>
#include <vector>

namespace vexo::controlhost {

struct OutValue {
    std::string name;  // the parameter's name in the type information
    int32_t value = 0;
};

struct DispatchResult {
    HRESULT hr = E_FAIL;
    pagehost::ScriptValue value;   // the result of a get or call (undefined when there is none)
    VARTYPE unprintable = VT_EMPTY;  // the result's type when it has no script value
    std::vector<OutValue> outs;    // a call's [out] parameters, in order
    std::string exception;         // the description Invoke gave with DISP_E_EXCEPTION
};

class DispatchCalls {
public:
    // Uses `object` without owning it; it must outlive the calls.
    explicit DispatchCalls(IDispatch* object) : object_(object) {}

    HRESULT Resolve(const std::string& name, DISPID* id) const;
    DispatchResult Get(DISPID id) const;
    DispatchResult Put(DISPID id, const pagehost::ScriptValue& value) const;
    DispatchResult Call(DISPID id, const std::vector<pagehost::ScriptValue>& args) const;

private:
    DispatchResult Invoke(DISPID id, WORD flags, std::vector<VARIANT>& reversedArgs, bool named) const;

    IDispatch* object_;
};

// The [out] long parameters of method `id` from position `given` on, by
// name, as the object's type information declares them; empty when it has
// none or no type information.
std::vector<std::string> OutLongParameters(IDispatch* object, DISPID id, size_t given);

}  // namespace vexo::controlhost
