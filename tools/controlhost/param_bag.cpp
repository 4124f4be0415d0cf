#include "tools/controlhost/param_bag.h"

#include "platform/text.h"

namespace vexo::controlhost {

ParamBag* ParamBag::Create(const std::vector<pagehost::Attribute>& params) {
    std::vector<std::pair<std::wstring, std::wstring>> converted;
    for (const pagehost::Attribute& p : params)
        converted.emplace_back(ToWide(p.name, CP_UTF8), ToWide(p.value, CP_UTF8));
    return new ParamBag(std::move(converted));
}

STDMETHODIMP ParamBag::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyBag) {
        *out = static_cast<IPropertyBag*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ParamBag::Release() {
    ULONG left = count_.Release();
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP ParamBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    for (const auto& [paramName, text] : params_) {
        if (!EqualNoCase(paramName, name)) continue;
        BSTR copy = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!copy) return E_OUTOFMEMORY;
        // On the way in vt only names the type the caller would like (the
        // rest of the variant is not a value to free); the bag answers text.
        value->vt = VT_BSTR;
        value->bstrVal = copy;
        return S_OK;
    }
    return E_INVALIDARG;
}

STDMETHODIMP ParamBag::Write(LPCOLESTR, VARIANT*) { return E_NOTIMPL; }

}  // namespace vexo::controlhost
