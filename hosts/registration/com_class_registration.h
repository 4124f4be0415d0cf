// The COM half of the control's registration: the application id script,
// the control script and the type library, each with the thread's locale
// switched to the system default while it runs.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

// The application id script, then (when it succeeded) the control script
// and the type library.
HRESULT RegisterComClass(HMODULE module, const std::wstring& modulePath);
// The control script (removal) and the type library, then (when that
// succeeded) the application id script.
HRESULT UnregisterComClass(HMODULE module, const std::wstring& modulePath);

}  // namespace vexo
