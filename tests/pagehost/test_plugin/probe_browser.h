// The probe plug-in's copy of the browser's function table, kept from
// NP_Initialize to NP_Shutdown: the only process-wide state a plug-in needs.
#pragma once

#include "hosts/npapi/np_function_tables.h"

namespace probe {

const NPNetscapeFuncs& Browser();
void KeepBrowser(const NPNetscapeFuncs& table);
void ForgetBrowser();

}  // namespace probe
