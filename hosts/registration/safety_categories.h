// The control's safety categories (safe for initialising from persistent
// data, safe for scripting), kept by the system's component category manager.
#pragma once

#include <windows.h>

namespace vexo {

// Creates each category with its description and marks the control as
// implementing it; the first failure ends it.
HRESULT RegisterSafetyCategories();
// Takes the control's marks away; the categories themselves stay, other
// controls use them too. Failures are ignored.
void UnregisterSafetyCategories();

}  // namespace vexo
