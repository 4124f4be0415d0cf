/*
 * Runs the registration steps in sequence after a length check on the module path. Registering
 * stops at the first failed COM step and does not undo the steps before it; unregistering runs all
 * its steps and takes its result from the COM class.
 */
#include "hosts/registration/registration.h"

#include "hosts/registration/browser_keys.h"
#include "hosts/registration/com_class_registration.h"
#include "hosts/registration/registration_ids.h"
#include "hosts/registration/safety_categories.h"

namespace vexo {

HRESULT RegisterVexoCtrl(HMODULE module, const std::wstring& modulePath) {
    if (modulePath.size() > kMaxModulePath) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    HRESULT hr = RegisterComClass(module, modulePath);
    if (FAILED(hr)) return hr;
    hr = RegisterSafetyCategories();
    if (FAILED(hr)) return hr;
    WriteBrowserKeys(modulePath);
    return hr;
}

HRESULT UnregisterVexoCtrl(HMODULE module, const std::wstring& modulePath) {
    // Never registered from such a path; the type library cannot be read from it either.
    if (modulePath.size() > kMaxModulePath) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // The category marks are stored below the class's own registry key, which is deleted only once
    // it has no subkeys, so they go first.
    UnregisterSafetyCategories();
    RemoveBrowserKeys();
    return UnregisterComClass(module, modulePath);
}

}  // namespace vexo
