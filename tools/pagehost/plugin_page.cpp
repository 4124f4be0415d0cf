/*
 * Takes a page's elements through the life of their plug-in library: Load starts the module, Start
 * makes the instances, TakeDown ends them, and Unload does the whole way down. One index ties
 * together an element's entry here, its events in the session and its child window. The instances
 * call functions inside the library, so they must be destroyed before the module is freed. Results
 * are reported as text lines through the sink.
 */
#include "tools/pagehost/plugin_page.h"

#include "tools/pagehost/browser_functions.h"
#include "tools/pagehost/message_wait.h"

namespace vexo::pagehost {

PluginPage::PluginPage(BrowserSession& session, PageWindow& window, std::vector<PluginElement> elements,
                       std::wstring library, LineSink sink)
    : session_(session), window_(window), library_(std::move(library)), sink_(std::move(sink)) {
    elements_.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) elements_[i].page = std::move(elements[i]);
}

bool PluginPage::Load() {
    std::string error;
    if (!module_.Load(library_, BrowserFunctions(), &error)) {
        Say("error: " + error);
        return false;
    }
    Say("NP_GetEntryPoints " + std::to_string(module_.entryPointsResult()));
    Say("NP_Initialize " + std::to_string(module_.initializeResult()));
    return true;
}

bool PluginPage::Start() {
    if (!module_.loaded()) return false;
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        // Whatever the page heard from an earlier instance of this element is over.
        session_.events(i).UseAll();
        e.instance = std::make_unique<PluginInstance>(module_.functions());
        // Attached before NPP_New, since a plug-in may call browser functions from inside that
        // call and pass this record.
        session_.AttachInstance(i, e.instance->npp());
        NPError created = e.instance->New(std::string(kPluginMimeType), e.page.arguments);
        Say(About(i, "NPP_New " + std::to_string(created)));
        // The failed instance stays in its element with created() false; TakeDown makes no plug-in
        // calls for it but still detaches and frees it.
        if (created != NPERR_NO_ERROR) return false;
        Say(About(i, "NPP_SetWindow " +
                         std::to_string(e.instance->SetWindow(window_.pluginWindow(i), window_.placement(i)))));
        PumpPending();
        NPError asked = NPERR_NO_ERROR;
        // Having no object is not a failure: the result is printed, the pointer stays null and
        // Start goes on.
        e.scriptable = e.instance->ScriptableObject(&asked);
        Say(About(i, e.scriptable ? "scriptable object ok"
                                  : "NPP_GetValue(NPPVpluginScriptableNPObject) " + std::to_string(asked) +
                                        ", no object"));
    }
    return true;
}

void PluginPage::TakeDown() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        if (!e.instance) continue;
        // The page goes: the window, then the instance, then the page's references.
        if (e.instance->created()) {
            // An instance whose window was already taken away does not get a second null window.
            if (e.instance->hasWindow())
                Say(About(i, "NPP_SetWindow(null) " + std::to_string(e.instance->RemoveWindow())));
            Say(About(i, "NPP_Destroy " + std::to_string(e.instance->Destroy())));
        }
        PumpPending();
        NPObject* scriptable = e.scriptable;
        // Cleared before the release, so anything that runs during it and asks scriptable() gets
        // null.
        e.scriptable = nullptr;
        session_.objects().Release(scriptable);
        // The session's pointer leads into the instance, so it is dropped before the instance is
        // freed.
        session_.AttachInstance(i, nullptr);
        e.instance.reset();
    }
}

void PluginPage::Shutdown() {
    if (module_.loaded()) Say("NP_Shutdown " + std::to_string(module_.Shutdown()));
}

// Shutdown runs here first so that its result is printed; module_.Unload() then finds nothing left
// to shut down and only frees the library.
void PluginPage::Unload() {
    TakeDown();
    Shutdown();
    module_.Unload();
}

// An empty name matches nothing, so unnamed elements are not found this way. Of several elements
// sharing a name, the first wins.
size_t PluginPage::Find(const std::string& name) const {
    size_t i = 0;
    while (i < elements_.size() && (name.empty() || elements_[i].page.name != name)) ++i;
    return i;
}

PluginInstance* PluginPage::instance(size_t index) const {
    return index < elements_.size() ? elements_[index].instance.get() : nullptr;
}

NPObject* PluginPage::scriptable(size_t index) const {
    return index < elements_.size() ? elements_[index].scriptable : nullptr;
}

// On a page of two, an unnamed second element gives "#2: NPP_New 0"; on a page of one the line
// stays "NPP_New 0". An index past the end also leaves the line as it is.
std::string PluginPage::About(size_t index, const std::string& line) const {
    if (elements_.size() < 2 || index >= elements_.size()) return line;
    const std::string& name = elements_[index].page.name;
    return (name.empty() ? "#" + std::to_string(index + 1) : name) + ": " + line;
}

}  // namespace vexo::pagehost
