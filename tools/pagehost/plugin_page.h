// The page's plug-in elements, each an instance of the one plug-in library
// in its own place in the page window: the library loaded and started once
// (NP_Initialize), NPP_New for each element in page order, each instance
// addressed on its own, all taken down when the page goes and NP_Shutdown
// once at the end, as a browser does. The library can also be let go of
// (every instance destroyed, NP_Shutdown, FreeLibrary) and loaded again
// while the page stays, its elements then made anew, as a browser does
// when it reloads its plug-ins.
#pragma once

#include "tools/pagehost/browser_session.h"
#include "tools/pagehost/page_window.h"
#include "tools/pagehost/plugin_element.h"
#include "tools/pagehost/plugin_instance.h"
#include "tools/pagehost/plugin_module.h"

#include <memory>
#include <string>
#include <vector>

namespace vexo::pagehost {

class PluginPage {
public:
    // `window` holds one child window for each element, in the same order.
    PluginPage(BrowserSession& session, PageWindow& window, std::vector<PluginElement> elements,
               std::wstring library, LineSink sink);
    PluginPage(const PluginPage&) = delete;
    PluginPage& operator=(const PluginPage&) = delete;
    ~PluginPage() { TakeDown(); }

    // LoadLibrary, NP_GetEntryPoints and NP_Initialize, each printed; false
    // (the reason printed) when the library is no plug-in or refuses.
    bool Load();
    // NPP_New, NPP_SetWindow and the scriptable object for each element in
    // turn; false when an element's NPP_New fails (the ones after it are not made).
    bool Start();
    // Every instance still there loses its window and is destroyed, and the
    // host lets go of their scriptable objects.
    void TakeDown();
    // NP_Shutdown (printed) once the instances are gone; the library stays loaded.
    void Shutdown();
    // TakeDown, NP_Shutdown and FreeLibrary.
    void Unload();

    bool loaded() const { return module_.loaded(); }
    size_t count() const { return elements_.size(); }
    // The element whose script name is `name`; count() when none is.
    size_t Find(const std::string& name) const;
    // The element's instance; null while the library is not loaded.
    PluginInstance* instance(size_t index) const;
    // The element's scriptable object; null when it gave none.
    NPObject* scriptable(size_t index) const;
    // `line` about one element: on a page of several it starts with the
    // element's name (or "#<n>" when it has none), so one element's output
    // stays as it has always been.
    std::string About(size_t index, const std::string& line) const;

    BrowserSession& session() { return session_; }
    PageWindow& window() { return window_; }

private:
    struct Element {
        PluginElement page;
        std::unique_ptr<PluginInstance> instance;
        NPObject* scriptable = nullptr;  // the host's reference
    };

    void Say(const std::string& line) {
        if (sink_) sink_(line);
    }

    BrowserSession& session_;
    PageWindow& window_;
    std::wstring library_;
    LineSink sink_;
    PluginModule module_;
    std::vector<Element> elements_;
};

}  // namespace vexo::pagehost
