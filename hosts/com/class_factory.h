// The class object of one creatable class: a module-lifetime object whose
// every reference is a lock on the module, so the library stays loaded
// while a client holds it, as LockServer does.
#pragma once

#include <unknwn.h>

namespace vexo::com {

// Creates an instance (aggregated when `outer` is given) answering `iid`.
using CreateInstanceFunction = HRESULT (*)(IUnknown* outer, REFIID iid, void** out);

class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(CreateInstanceFunction create) : create_(create) {}
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    CreateInstanceFunction create_;
};

}  // namespace vexo::com
