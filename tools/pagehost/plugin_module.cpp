/*
 * Loads a plug-in library, collects its instance functions and starts it. Load undoes its work
 * through Unload when a later step fails, so it ends either started or holding no library.
 * initialized_ is set last and decides whether Shutdown calls into the plug-in; that call must
 * precede freeing the module, which holds its code.
 */
#include "tools/pagehost/plugin_module.h"

#include <windows.h>

#include <cstring>

namespace vexo::pagehost {

namespace {
// A missing export comes back as null, which Load tests for before calling anything.
template <typename Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
}  // namespace

bool PluginModule::Load(const std::wstring& path, const NPNetscapeFuncs& browser, std::string* error) {
    Unload();
    // The library's own folder is searched for what it loads, as browsers load plug-ins.
    module_.reset(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) {
        *error = "the library does not load (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    auto getEntryPoints = Entry<NP_GetEntryPointsFunc>(module_.get(), kNpGetEntryPointsName);
    auto initialize = Entry<NP_InitializeFunc>(module_.get(), kNpInitializeName);
    shutdown_ = Entry<NP_ShutdownFunc>(module_.get(), kNpShutdownName);
    if (!getEntryPoints || !initialize || !shutdown_) {
        *error = "the library does not export NP_GetEntryPoints, NP_Initialize and NP_Shutdown";
        Unload();
        return false;
    }
    // Zeroed so that an entry the plug-in does not fill reads as null in the check below, even
    // after an earlier Load.
    std::memset(&functions_, 0, sizeof functions_);
    functions_.size = sizeof functions_;
    entryPointsResult_ = getEntryPoints(&functions_);
    if (entryPointsResult_ != NPERR_NO_ERROR) {
        *error = "NP_GetEntryPoints returned " + std::to_string(entryPointsResult_);
        Unload();
        return false;
    }
    if (!functions_.newp || !functions_.destroy || !functions_.setwindow || !functions_.getvalue) {
        *error = "NP_GetEntryPoints left out NPP_New, NPP_Destroy, NPP_SetWindow or NPP_GetValue";
        Unload();
        return false;
    }
    browser_ = browser;
    initializeResult_ = initialize(&browser_);
    // initialized_ is still false here, so Unload frees the library without calling NP_Shutdown.
    if (initializeResult_ != NPERR_NO_ERROR) {
        *error = "NP_Initialize returned " + std::to_string(initializeResult_);
        Unload();
        return false;
    }
    initialized_ = true;
    return true;
}

NPError PluginModule::Shutdown() {
    if (!initialized_ || !shutdown_) return NPERR_NO_ERROR;
    // Cleared before the call, so a later Shutdown or Unload does not call the plug-in's function
    // again.
    initialized_ = false;
    return shutdown_();
}

void PluginModule::Unload() {
    Shutdown();
    shutdown_ = nullptr;
    module_.reset();
}

}  // namespace vexo::pagehost
