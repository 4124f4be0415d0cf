// The in-process server's entry points: the library's entry point records
// the module, DllGetClassObject hands out the class object of VexoCtrl (the
// only creatable class), and DllCanUnloadNow lets the library go only when
// nothing of it is alive.
#include "controller/process_state.h"
#include "hosts/activex/control_class.h"
#include "hosts/com/class_factory.h"
#include "hosts/com/com_module.h"

#include <vexo_insert.h>

#include <mutex>

namespace {

vexo::com::ClassFactory g_controlClass(&vexo::activex::CreateControl);

// A controller that has not been destroyed still owns its worker threads.
bool ControllersAlive() {
    vexo::ControllerProcess& process = vexo::ControllerProcess::Get();
    std::lock_guard<std::mutex> hold(process.lock());
    return process.LiveControllers() > 0;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    // Thread notifications stay on: the static runtime's per-thread data
    // is cleaned up through them.
    if (reason == DLL_PROCESS_ATTACH) vexo::com::SetModuleInstance(module);
    return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualCLSID(clsid, CLSID_VexoCtrl)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_controlClass.QueryInterface(iid, out);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() {
    if (vexo::com::LiveObjects() > 0 || vexo::com::ModuleLocks() > 0 || ControllersAlive()) return S_FALSE;
    return S_OK;
}
