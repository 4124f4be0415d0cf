// The control's class as the library's entry points see it: only its
// creation function, so they need nothing else of the control.
#pragma once

#include <unknwn.h>

namespace vexo::activex {

// A new VexoCtrl (aggregated when `outer` is given) answering `iid`.
HRESULT CreateControl(IUnknown* outer, REFIID iid, void** out);

}  // namespace vexo::activex
