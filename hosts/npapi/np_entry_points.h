// The three functions a plug-in library exports, __stdcall and exported by
// their plain names (a .def file pins them). The browser calls
// NP_GetEntryPoints, then NP_Initialize, creates its instances, and calls
// NP_Shutdown before it unloads the library.
#pragma once

#include "hosts/npapi/np_function_tables.h"

typedef NPError(__stdcall* NP_GetEntryPointsFunc)(NPPluginFuncs* pluginFuncs);
typedef NPError(__stdcall* NP_InitializeFunc)(NPNetscapeFuncs* browserFuncs);
typedef NPError(__stdcall* NP_ShutdownFunc)(void);

// The export names, as GetProcAddress takes them.
constexpr char kNpGetEntryPointsName[] = "NP_GetEntryPoints";
constexpr char kNpInitializeName[] = "NP_Initialize";
constexpr char kNpShutdownName[] = "NP_Shutdown";

// What a plug-in library defines.
extern "C" {
NPError __stdcall NP_GetEntryPoints(NPPluginFuncs* pluginFuncs);
NPError __stdcall NP_Initialize(NPNetscapeFuncs* browserFuncs);
NPError __stdcall NP_Shutdown(void);
}
