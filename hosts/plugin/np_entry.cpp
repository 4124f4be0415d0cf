// The three entry points the browser finds by name, with the checks of the
// tables it hands over.
#include "hosts/npapi/np_entry_points.h"
#include "hosts/plugin/browser_table.h"
#include "hosts/plugin/instance_functions.h"

extern "C" NPError __stdcall NP_GetEntryPoints(NPPluginFuncs* functions) {
    if (!functions || functions->size < kNpPluginFuncsMinSize) return NPERR_INVALID_FUNCTABLE_ERROR;
    vexo::plugin::FillInstanceFunctions(functions);
    return NPERR_NO_ERROR;
}

extern "C" NPError __stdcall NP_Initialize(NPNetscapeFuncs* browser) {
    if (!browser) return NPERR_INVALID_FUNCTABLE_ERROR;
    if (NpMajorVersion(browser->version) != NP_VERSION_MAJOR) return NPERR_INCOMPATIBLE_VERSION_ERROR;
    if (browser->size < kNpNetscapeFuncsMinSize) return NPERR_INVALID_FUNCTABLE_ERROR;
    vexo::plugin::KeepBrowser(*browser);
    return NPERR_NO_ERROR;
}

// The browser's table stays: nothing else was taken.
extern "C" NPError __stdcall NP_Shutdown() { return NPERR_NO_ERROR; }
