// A plug-in library loaded and started as a browser starts one: loaded,
// its instance functions fetched with NP_GetEntryPoints, then NP_Initialize
// with the browser's table. Shut down (NP_Shutdown) and unloaded when the
// owner says so or goes.
#pragma once

#include "hosts/npapi/np_entry_points.h"
#include "platform/handle.h"

#include <string>

namespace vexo::pagehost {

class PluginModule {
public:
    PluginModule() = default;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule() { Unload(); }

    // False with the reason in `error` when the library does not load, lacks
    // an entry point, refuses a call, or leaves out an instance function a
    // page needs.
    bool Load(const std::wstring& path, const NPNetscapeFuncs& browser, std::string* error);

    bool loaded() const { return initialized_; }
    const NPPluginFuncs& functions() const { return functions_; }
    // What the two start-up calls returned, for the host's log.
    NPError entryPointsResult() const { return entryPointsResult_; }
    NPError initializeResult() const { return initializeResult_; }

    // NP_Shutdown, once; the instances must be gone.
    NPError Shutdown();
    // Shuts down when still started, then frees the library.
    void Unload();

private:
    UniqueModule module_;
    NPNetscapeFuncs browser_{};  // the plug-in may keep a pointer to what it was given
    NPPluginFuncs functions_{};
    NP_ShutdownFunc shutdown_ = nullptr;
    NPError entryPointsResult_ = NPERR_NO_ERROR;
    NPError initializeResult_ = NPERR_NO_ERROR;
    bool initialized_ = false;
};

}  // namespace vexo::pagehost
