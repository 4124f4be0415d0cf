// IDispatch served from a type library: the type information of one dual
// interface, and name lookup and invocation through it on the object's own
// vtable, so the dispatch and vtable faces can never disagree.
#pragma once

#include "platform/com.h"

#include <oaidl.h>

namespace vexo::com {

// The type library embedded as resource 1 of this module.
ComRef<ITypeLib> LoadModuleTypeLib();

class TypeInfoDispatch {
public:
    // Loads the type information of `iid` from the module's type library.
    explicit TypeInfoDispatch(REFIID iid);

    bool loaded() const { return static_cast<bool>(info_); }
    ITypeLib* library() const { return library_.get(); }

    HRESULT GetTypeInfoCount(UINT* count) const;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** out) const;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const;
    // `self` is the object's pointer of the interface the information describes.
    HRESULT Invoke(void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) const;

private:
    ComRef<ITypeLib> library_;
    ComRef<ITypeInfo> info_;
};

}  // namespace vexo::com
