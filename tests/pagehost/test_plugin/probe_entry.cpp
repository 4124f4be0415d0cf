// The probe plug-in's three exported entry points, with the checks a
// careful plug-in makes of the tables it is given.
#include "hosts/npapi/np_entry_points.h"
#include "tests/pagehost/test_plugin/probe_browser.h"
#include "tests/pagehost/test_plugin/probe_instance.h"

#include <cstring>

namespace probe {

namespace {
// Static storage starts zeroed, so the function pointers are null until KeepBrowser runs.
NPNetscapeFuncs g_browser;
}  // namespace

const NPNetscapeFuncs& Browser() { return g_browser; }
// Copies the whole table, so later calls do not depend on the browser keeping its own record
// alive.
void KeepBrowser(const NPNetscapeFuncs& table) { g_browser = table; }
// Returns the table to its zeroed state; after this a call through Browser() would go through a
// null pointer.
void ForgetBrowser() { std::memset(&g_browser, 0, sizeof g_browser); }

}  // namespace probe

extern "C" NPError __stdcall NP_GetEntryPoints(NPPluginFuncs* functions) {
    // The browser sets size before the call, and it must be checked before the functions are
    // written into its record.
    if (!functions || functions->size < kNpPluginFuncsMinSize) return NPERR_INVALID_FUNCTABLE_ERROR;
    probe::FillInstanceFunctions(functions);
    return NPERR_NO_ERROR;
}

extern "C" NPError __stdcall NP_Initialize(NPNetscapeFuncs* browser) {
    if (!browser) return NPERR_INVALID_FUNCTABLE_ERROR;
    if (NpMajorVersion(browser->version) != NP_VERSION_MAJOR) return NPERR_INCOMPATIBLE_VERSION_ERROR;
    if (browser->size < kNpNetscapeFuncsMinSize) return NPERR_INVALID_FUNCTABLE_ERROR;
    probe::KeepBrowser(*browser);
    return NPERR_NO_ERROR;
}

extern "C" NPError __stdcall NP_Shutdown() {
    probe::ForgetBrowser();
    return NPERR_NO_ERROR;
}
