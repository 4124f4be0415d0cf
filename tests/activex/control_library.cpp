/*
 * Finds the player library beside the running program, loads it and looks up its two COM exports;
 * whatever fails leaves a null pointer, which loaded() reports.
 */
#include "tests/activex/control_library.h"

#include <vexo_insert.h>

namespace vexo::test {

std::wstring ControlLibraryPath() {
    wchar_t self[MAX_PATH];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    // Keeps the last backslash; with none, npos + 1 wraps to 0 and the bare file name remains.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npVexoInsert.dll";
}

ControlLibrary::ControlLibrary() : module_(::LoadLibraryW(ControlLibraryPath().c_str())) {
    if (!module_) return;
    getClassObject_ = reinterpret_cast<GetClassObjectFunction>(
        reinterpret_cast<void*>(::GetProcAddress(module_, "DllGetClassObject")));
    canUnloadNow_ = reinterpret_cast<CanUnloadNowFunction>(
        reinterpret_cast<void*>(::GetProcAddress(module_, "DllCanUnloadNow")));
}

const CLSID& ControlLibrary::ClassId() { return CLSID_VexoCtrl; }

}  // namespace vexo::test
