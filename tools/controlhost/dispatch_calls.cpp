/*
 * Turns script values into VARIANT arguments, makes one IDispatch call and turns the outcome back
 * into a DispatchResult. Get, Put and Call each build their argument array and pass it to the
 * private Invoke, which fills the DISPPARAMS and gathers the result or the exception text. Call
 * first asks OutLongParameters which trailing parameters the script left out, so that it can
 * supply storage for them. The array stays with the caller of Invoke, which clears it afterwards.
 */
#include "tools/controlhost/dispatch_calls.h"

#include "platform/com.h"
#include "platform/text.h"
#include "tools/controlhost/variant_values.h"

namespace vexo::controlhost {

namespace {

// Frees what Invoke put in the exception record; returns its description.
std::string TakeException(EXCEPINFO* info) {
    // A server may postpone filling in the strings; until this callback has run, the description
    // can still be null.
    if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
    std::string description =
        info->bstrDescription ? ToBytes(std::wstring(info->bstrDescription), CP_UTF8) : std::string();
    ::SysFreeString(info->bstrSource);
    ::SysFreeString(info->bstrDescription);
    ::SysFreeString(info->bstrHelpFile);
    return description;
}

void ClearAll(std::vector<VARIANT>& values) {
    for (VARIANT& v : values) ::VariantClear(&v);
}

// Gives the FUNCDESC back to the type info that allocated it on every way out of the scope. A null
// desc, left by a failed GetFuncDesc, is skipped.
struct FuncDescHold {
    ITypeInfo* info;
    FUNCDESC* desc;
    ~FuncDescHold() {
        if (desc) info->ReleaseFuncDesc(desc);
    }
};

struct TypeAttrHold {
    ITypeInfo* info;
    TYPEATTR* attr;
    ~TypeAttrHold() {
        if (attr) info->ReleaseTypeAttr(attr);
    }
};

}  // namespace

HRESULT DispatchCalls::Resolve(const std::string& name, DISPID* id) const {
    // GetIDsOfNames takes non-const string pointers, so the name goes in a local buffer that lives
    // until the call returns.
    std::wstring wide = ToWide(name, CP_UTF8);
    LPOLESTR names[] = {&wide[0]};
    return object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

DispatchResult DispatchCalls::Invoke(DISPID id, WORD flags, std::vector<VARIANT>& reversedArgs, bool named) const {
    DispatchResult result;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversedArgs.empty() ? nullptr : reversedArgs.data();
    params.cArgs = static_cast<UINT>(reversedArgs.size());
    // A property put must label its value with DISPID_PROPERTYPUT. The label applies to rgvarg[0],
    // and putId is a local because params keeps its address during the call.
    if (named) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    Variant value;
    EXCEPINFO exception{};
    UINT argError = 0;
    result.hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                flags == DISPATCH_PROPERTYPUT ? nullptr : value.get(), &exception, &argError);
    if (result.hr == DISP_E_EXCEPTION) result.exception = TakeException(&exception);
    // A result that cannot be converted still counts as a successful call; only its VARTYPE is
    // kept, so the caller can report it.
    if (SUCCEEDED(result.hr) && !FromVariant(value.ref(), &result.value)) result.unprintable = value.type();
    return result;
}

DispatchResult DispatchCalls::Get(DISPID id) const {
    std::vector<VARIANT> none;
    return Invoke(id, DISPATCH_PROPERTYGET, none, false);
}

DispatchResult DispatchCalls::Put(DISPID id, const pagehost::ScriptValue& value) const {
    std::vector<VARIANT> args(1);
    ::VariantInit(&args[0]);
    if (!ToVariant(value, &args[0])) {
        DispatchResult failed;
        failed.hr = E_OUTOFMEMORY;
        return failed;
    }
    DispatchResult result = Invoke(id, DISPATCH_PROPERTYPUT, args, true);
    ClearAll(args);
    return result;
}

DispatchResult DispatchCalls::Call(DISPID id, const std::vector<pagehost::ScriptValue>& args) const {
    std::vector<std::string> outNames = OutLongParameters(object_, id, args.size());
    // Sized once and never grown, because the by-reference arguments hold addresses of its
    // elements.
    std::vector<LONG> outs(outNames.size(), 0);
    const size_t total = args.size() + outs.size();
    // Invoke takes the arguments last first.
    std::vector<VARIANT> reversed(total);
    // Every slot is made empty first, so ClearAll is valid even when a conversion fails halfway
    // through.
    for (VARIANT& v : reversed) ::VariantInit(&v);
    for (size_t i = 0; i < args.size(); ++i) {
        if (!ToVariant(args[i], &reversed[total - 1 - i])) {
            ClearAll(reversed);
            DispatchResult failed;
            failed.hr = E_OUTOFMEMORY;
            return failed;
        }
    }
    for (size_t k = 0; k < outs.size(); ++k) {
        // With two given arguments and one out parameter, total is 3: the arguments land in slots
        // 2 and 1, and the out parameter in slot 0.
        VARIANT& slot = reversed[total - 1 - args.size() - k];
        slot.vt = VT_BYREF | VT_I4;
        slot.plVal = &outs[k];
    }
    DispatchResult result = Invoke(id, DISPATCH_METHOD, reversed, false);
    // Done whatever the HRESULT, so after a failed call an out value the method never wrote reads
    // 0.
    for (size_t k = 0; k < outs.size(); ++k) result.outs.push_back({outNames[k], static_cast<int32_t>(outs[k])});
    // The by-reference slots point at our own longs: nothing to free there.
    for (size_t i = 0; i < args.size(); ++i) ::VariantClear(&reversed[total - 1 - i]);
    return result;
}

std::vector<std::string> OutLongParameters(IDispatch* object, DISPID id, size_t given) {
    std::vector<std::string> names;
    ComRef<ITypeInfo> info;
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) || !info) return names;
    TypeAttrHold attr{info.get(), nullptr};
    if (FAILED(info->GetTypeAttr(&attr.attr))) return names;
    for (UINT i = 0; i < attr.attr->cFuncs; ++i) {
        FuncDescHold func{info.get(), nullptr};
        if (FAILED(info->GetFuncDesc(i, &func.desc))) continue;
        // A property accessor can share the DISPID, so only a plain method entry matches.
        if (func.desc->memid != id || func.desc->invkind != INVOKE_FUNC) continue;
        const UINT count = static_cast<UINT>(func.desc->cParams);
        // GetNames puts the method's own name first, hence one extra entry and the k + 1 index
        // below. With given = 1, the parameter at k = 1 takes paramNames[2], or "out2" if it has
        // no name.
        std::vector<BSTR> paramNames(count + 1, nullptr);
        UINT named = 0;
        info->GetNames(id, paramNames.data(), count + 1, &named);
        for (UINT k = static_cast<UINT>(given); k < count; ++k) {
            const ELEMDESC& param = func.desc->lprgelemdescParam[k];
            const USHORT flags = param.paramdesc.wParamFlags;
            // A retval parameter is left out because Invoke delivers it through the result
            // VARIANT, not through an argument.
            const bool outLong = (flags & PARAMFLAG_FOUT) && !(flags & PARAMFLAG_FRETVAL) &&
                                 param.tdesc.vt == VT_PTR && param.tdesc.lptdesc && param.tdesc.lptdesc->vt == VT_I4;
            if (!outLong) break;  // only a run of [out] longs is passed for the caller
            BSTR name = k + 1 < named ? paramNames[k + 1] : nullptr;
            names.push_back(name ? ToBytes(std::wstring(name), CP_UTF8) : "out" + std::to_string(k + 1));
        }
        for (BSTR n : paramNames) ::SysFreeString(n);
        break;
    }
    return names;
}

}  // namespace vexo::controlhost
