// Registration of the control as a whole, in its fixed order: the COM class
// with its type library, the safety categories, then the browser keys.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

// `module` carries the registry scripts and the type library; `modulePath`
// is its file, written into the registry. A path longer than kMaxModulePath
// fails before anything is written. Only the COM steps decide the result.
HRESULT RegisterVexoCtrl(HMODULE module, const std::wstring& modulePath);
// Every step but the last ignores its failures; the result is the COM
// class's. A path over the limit fails at once, as for registration.
HRESULT UnregisterVexoCtrl(HMODULE module, const std::wstring& modulePath);

}  // namespace vexo
