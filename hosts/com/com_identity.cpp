/*
 * Keeps one reference count per object, which the inner unknown alone changes and which deletes
 * the object at zero; the other interfaces count on the controlling unknown.
 */
#include "hosts/com/com_identity.h"

namespace vexo::com {

ComIdentity::ComIdentity(IUnknown* outer) : controlling_(outer ? outer : &inner_) { ObjectCreated(); }

ComIdentity::~ComIdentity() { ObjectDestroyed(); }

HRESULT ComIdentity::Start(REFIID iid, void** out) {
    inner_.AddRef();  // held through FinalConstruct and the first question
    HRESULT hr = FinalConstruct();
    if (SUCCEEDED(hr)) hr = inner_.QueryInterface(iid, out);
    // From 0 the hold makes 1 and a successful query 2, so this leaves the caller's 1. After a
    // failure it drops to 0 and deletes the object, so no member may be touched below.
    inner_.Release();
    return hr;
}

STDMETHODIMP ComIdentity::Inner::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown)) {
        *out = this;
        AddRef();
        return S_OK;
    }
    void* found = owner_->FindInterface(iid);
    if (!found) return E_NOINTERFACE;
    // Every interface but this one counts on the controlling unknown.
    static_cast<IUnknown*>(found)->AddRef();
    *out = found;
    return S_OK;
}

STDMETHODIMP_(ULONG) ComIdentity::Inner::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&owner_->refs_));
}

STDMETHODIMP_(ULONG) ComIdentity::Inner::Release() {
    const LONG left = ::InterlockedDecrement(&owner_->refs_);
    if (left == 0) delete owner_;
    return static_cast<ULONG>(left);
}

}  // namespace vexo::com
