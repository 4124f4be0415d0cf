// The class record handed to NPN_CreateObject: its hooks turn the browser's
// object pointer back into the plug-in's object and call the operation of
// the same name.
#pragma once

#include "hosts/npapi/np_api.h"

namespace vexo::plugin {

class ScriptablePluginObject;

NPClass* ScriptableClass();

// The plug-in's object behind a browser object created with ScriptableClass().
ScriptablePluginObject* AsScriptable(NPObject* object);

}  // namespace vexo::plugin
