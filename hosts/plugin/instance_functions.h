// The plug-in's instance functions, as NP_GetEntryPoints hands them out.
#pragma once

#include "hosts/npapi/np_api.h"

namespace vexo::plugin {

// The version the plug-in's table reports.
constexpr uint16_t kPluginTableVersion = 22;

void FillInstanceFunctions(NPPluginFuncs* functions);

}  // namespace vexo::plugin
