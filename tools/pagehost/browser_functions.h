// The browser function table handed to NP_Initialize. Every entry is a
// __cdecl function that serves the current BrowserSession (and fails
// harmlessly when there is none); functions the page host does not offer
// log "unsupported <name>" and return an error.
#pragma once

#include "hosts/npapi/np_function_tables.h"

namespace vexo::pagehost {

NPNetscapeFuncs BrowserFunctions();

}  // namespace vexo::pagehost
