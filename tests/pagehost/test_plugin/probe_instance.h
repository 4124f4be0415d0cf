// One instance of the probe plug-in: what NPP_New was given, what it found
// of the page (the top window's address and how deep the page is), its
// window and its scriptable object.
#pragma once

#include "hosts/npapi/np_function_tables.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace probe {

// Posted by the scriptable object's "fire" to the instance's window; the
// first parameter is the state the page event carries.
constexpr UINT kFireMessage = WM_APP + 1;

// The colour the probe paints its window, so a picture shows where it is.
constexpr COLORREF kProbeColour = RGB(0x20, 0x60, 0xE0);

struct ProbeInstance {
    NPP npp = nullptr;
    std::vector<std::pair<std::string, std::string>> params;  // as NPP_New gave them
    std::string elementName;        // the "id" parameter
    std::string pageUrl;            // the top window's location.href
    int frameDepth = -1;            // parent steps from the page's window to the top one; -1 when not found
    NPObject* topLocation = nullptr;  // one reference
    NPObject* scriptable = nullptr;   // one reference (the creation one)
    HWND window = nullptr;
    WNDPROC previous = nullptr;     // the window's own procedure while the probe has it
    int setWindowCalls = 0;
    POINT place{-1, -1};            // where the last NPP_SetWindow put the window in the page
};

// Posts kFireMessage; false when the instance has no window.
bool FireEvent(ProbeInstance& instance, int state);
// Sets the top location's href; false when there is none or the browser refuses.
bool Navigate(ProbeInstance& instance, const std::string& url);
// Has the browser evaluate the script in the element's scope; its answer.
bool SendScript(ProbeInstance& instance, const std::string& script);

// The instance functions NP_GetEntryPoints hands out.
void FillInstanceFunctions(NPPluginFuncs* functions);

}  // namespace probe
