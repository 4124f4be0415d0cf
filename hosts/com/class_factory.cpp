/*
 * Answers for the class object and passes creation on to the function given at construction.
 * AddRef, Release and LockServer all move the module's one lock count, so a reference left
 * unreleased keeps that count above zero.
 */
#include "hosts/com/class_factory.h"

#include "hosts/com/com_module.h"

namespace vexo::com {

STDMETHODIMP ClassFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

// The object itself lives as long as the module; its references are locks.
STDMETHODIMP_(ULONG) ClassFactory::AddRef() {
    LockModule();
    // A fixed number, as no count is kept per object.
    return 2;
}

STDMETHODIMP_(ULONG) ClassFactory::Release() {
    UnlockModule();
    return 1;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    return create_(outer, iid, out);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
    if (lock)
        LockModule();
    else
        UnlockModule();
    return S_OK;
}

}  // namespace vexo::com
