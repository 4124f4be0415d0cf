// One plug-in instance as the browser drives it: NPP_New with the element's
// arguments, NPP_SetWindow as the element's window comes, changes and goes,
// the scriptable object, and NPP_Destroy.
#pragma once

#include "hosts/npapi/np_function_tables.h"
#include "tools/pagehost/page_scanner.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vexo::pagehost {

class PluginInstance {
public:
    explicit PluginInstance(const NPPluginFuncs& functions) : functions_(functions) {}
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // The record the browser functions know the instance by.
    NPP npp() { return &npp_; }
    bool created() const { return created_; }
    bool hasWindow() const { return window_.window != nullptr; }

    // NPP_New in embedded mode; the names and values stay valid for the instance's life.
    NPError New(const std::string& mimeType, const std::vector<Attribute>& arguments);
    // NPP_SetWindow with the window and where it sits in the page.
    NPError SetWindow(HWND window, const RECT& placement);
    // NPP_SetWindow with a null window: the browser takes the window away.
    NPError RemoveWindow();
    // NPP_GetValue(NPPVpluginScriptableNPObject): the object with the reference
    // the plug-in gave the caller; null (and the error) when there is none.
    NPObject* ScriptableObject(NPError* error);
    // NPP_Destroy; the instance is gone afterwards whatever it returns.
    NPError Destroy();

private:
    NPPluginFuncs functions_;
    NPP_t npp_{};
    NPWindow window_{};
    bool created_ = false;
    std::string mimeType_;
    std::vector<std::string> names_, values_;
    std::vector<char*> argn_, argv_;
};

}  // namespace vexo::pagehost
