// Identity and lifetime of one COM object of this module: the reference
// count, the non-delegating unknown that owns it, and the controlling
// unknown every interface's IUnknown methods go to (the outer object's when
// aggregated, the object's own otherwise). Each live object counts towards
// the module's objects until its destruction is complete.
#pragma once

#include "hosts/com/com_module.h"

#include <objbase.h>

#include <new>

namespace vexo::com {

class ComIdentity {
public:
    ComIdentity(const ComIdentity&) = delete;
    ComIdentity& operator=(const ComIdentity&) = delete;

    IUnknown* ControllingUnknown() const { return controlling_; }
    // What an aggregating outer object holds; the object's IUnknown otherwise.
    IUnknown* InnerUnknown() { return &inner_; }

    // Makes a T (constructed with the outer unknown), runs its FinalConstruct
    // and answers `iid`. An outer object may only ask for IUnknown.
    template <typename T>
    static HRESULT Create(IUnknown* outer, REFIID iid, void** out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer && !::IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        T* object = new (std::nothrow) T(outer);
        if (!object) return E_OUTOFMEMORY;
        return static_cast<ComIdentity*>(object)->Start(iid, out);
    }

protected:
    explicit ComIdentity(IUnknown* outer);
    // Virtual within this module only: objects are destroyed by their own Release.
    virtual ~ComIdentity();

    // The interface pointer for `iid` (IUnknown excluded), or null.
    virtual void* FindInterface(REFIID iid) = 0;
    // Runs once after construction, with a reference held.
    virtual HRESULT FinalConstruct() { return S_OK; }

    // For the derived class's IUnknown methods.
    HRESULT OuterQueryInterface(REFIID iid, void** out) { return controlling_->QueryInterface(iid, out); }
    ULONG OuterAddRef() { return controlling_->AddRef(); }
    ULONG OuterRelease() { return controlling_->Release(); }

private:
    class Inner : public IUnknown {
    public:
        explicit Inner(ComIdentity* owner) : owner_(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        ComIdentity* owner_;
    };

    HRESULT Start(REFIID iid, void** out);

    Inner inner_{this};
    LONG refs_ = 0;
    IUnknown* controlling_;
};

}  // namespace vexo::com
