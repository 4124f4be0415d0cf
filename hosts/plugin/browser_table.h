// The browser's function table, copied once by NP_Initialize: the only
// process-wide state of the plug-in. Every call into the browser goes
// through this copy.
#pragma once

#include "hosts/npapi/np_api.h"

namespace vexo::plugin {

const NPNetscapeFuncs& Browser();
void KeepBrowser(const NPNetscapeFuncs& table);

}  // namespace vexo::plugin
