// The player library as a container meets it: loaded from beside the test
// program, its class object asked for the control, its unload question.
#pragma once

#include "platform/com.h"
#include "platform/handle.h"

#include <objbase.h>

#include <string>

namespace vexo::test {

// npVexoInsert.dll next to the test program.
std::wstring ControlLibraryPath();

class ControlLibrary {
public:
    using GetClassObjectFunction = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
    using CanUnloadNowFunction = HRESULT(__stdcall*)();

    ControlLibrary();
    bool loaded() const { return getClassObject_ && canUnloadNow_; }

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const { return getClassObject_(clsid, iid, out); }
    HRESULT CanUnloadNow() const { return canUnloadNow_(); }

    // A new control through the class object, as the interface asked for.
    template <typename I>
    ComRef<I> Create(REFIID iid) const {
        ComRef<IClassFactory> factory;
        ComRef<I> control;
        if (SUCCEEDED(GetClassObject(ClassId(), IID_IClassFactory, factory.put_void())))
            factory->CreateInstance(nullptr, iid, control.put_void());
        return control;
    }
    static const CLSID& ClassId();

private:
    // Stays loaded for the whole test program: a library with live COM
    // objects must not go.
    HMODULE module_ = nullptr;
    GetClassObjectFunction getClassObject_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
};

}  // namespace vexo::test
