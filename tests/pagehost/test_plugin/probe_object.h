// The probe's scriptable object. Names are matched after lower-casing.
//   properties: greeting (string, read/write), count (integer, read/write),
//     pageurl, framedepth, elementname, setwindowcalls, place ("x,y" of
//     the last NPP_SetWindow) (read-only),
//     writeonly (integer, write-only)
//   methods: param(name) → the NPP_New value of that name (any case) or
//     undefined; add(a, b) → a + b; fire(state) → posts itself the page
//     event; navigate(url) → sets the top location's href; badscript() →
//     what the browser answers to a script that is no page event; leak() →
//     takes the window object and never gives it back; window() → the
//     window object, handed to the caller; busy(ms) → the page's thread
//     sleeps that long.
#pragma once

#include "hosts/npapi/np_runtime.h"
#include "tests/pagehost/test_plugin/probe_instance.h"

namespace probe {

// The object for `instance`, with its creation reference.
NPObject* CreateProbeObject(ProbeInstance* instance);
// The instance is going: the object (which may live on) forgets it.
void DetachProbeObject(NPObject* object);

}  // namespace probe
