// What the plug-in keeps for one browser instance, as the instance's private
// data and in the window's user-data slot.
#pragma once

#include "hosts/npapi/np_api.h"
#include "hosts/plugin/browser_refs.h"

#include <windows.h>

#include <string>

namespace vexo::plugin {

class ScriptablePluginObject;

struct PluginInstanceData {
    NPP instance = nullptr;
    std::string elementName;                     // the "id" parameter: the element's script name
    ScriptablePluginObject* scriptable = nullptr;  // the plug-in's own reference
    ObjectRef topLocation;                       // the top window's location, for navigation
    WNDPROC previousProcedure = nullptr;         // the browser window's, while subclassed
    HWND window = nullptr;                       // the browser window while attached
    bool windowClosed = false;                   // the browser took the window away
};

}  // namespace vexo::plugin
