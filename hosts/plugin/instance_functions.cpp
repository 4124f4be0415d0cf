/*
 * Implements the instance functions the browser calls and writes them into its table. New builds
 * the per-instance record, hangs it on instance->pdata and applies the page's parameters to the
 * script object; SetWindow creates the player on the first usable window, and Destroy takes it all
 * down. Between those calls pdata owns the record, so the functions that need it reach it there.
 * Streams, printing and events are accepted but not used.
 */
#include "hosts/plugin/instance_functions.h"

#include "hosts/plugin/page_address.h"
#include "hosts/plugin/plugin_class.h"
#include "hosts/plugin/plugin_instance_data.h"
#include "hosts/plugin/plugin_window.h"
#include "hosts/plugin/scriptable_plugin_object.h"
#include "hosts/script/startup_parameters.h"

#include <memory>
#include <new>

namespace vexo::plugin {

namespace {

constexpr char kPluginName[] = "VexoInsert";
constexpr char kPluginDescription[] = "VexoInsert plugin";
constexpr int32_t kAcceptAnyAmount = 0x0FFFFFFF;

PluginInstanceData* DataOf(NPP instance) { return static_cast<PluginInstanceData*>(instance->pdata); }

// Names not in the parameter table are ignored. The element name is kept in the instance record;
// the others go to the script object through the entry's `apply`.
void ApplyParameter(PluginInstanceData* data, const char* name, const char* value) {
    const script::StartupParameter* parameter = script::FindStartupParameter(name);
    if (!parameter) return;
    if (parameter->applied == script::Applied::ElementName) {
        data->elementName = value ? value : "";
        return;
    }
    if (!parameter->apply) return;
    // For such a parameter, a missing or empty value leaves the current setting alone instead of
    // overwriting it.
    if (parameter->ignoreEmpty && (!value || !*value)) return;
    parameter->apply(*data->scriptable, script::StartupValue(*parameter, value));
}

// Gives back what NPP_New made when it cannot complete.
void Abandon(NPP instance, std::unique_ptr<PluginInstanceData> data) {
    if (data->scriptable) Browser().releaseobject(data->scriptable);
    // The record is freed when `data` goes out of scope on return, so pdata must not keep pointing
    // to it.
    instance->pdata = nullptr;
}

NPError New(NPMIMEType, NPP instance, uint16_t, int16_t argc, char* argn[], char* argv[], NPSavedData*) {
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    std::unique_ptr<PluginInstanceData> data(new (std::nothrow) PluginInstanceData);
    if (!data) return NPERR_OUT_OF_MEMORY_ERROR;
    data->instance = instance;
    // createobject passes this instance to the class's allocate hook, so pdata is set before that
    // call.
    instance->pdata = data.get();
    data->scriptable = AsScriptable(Browser().createobject(instance, ScriptableClass()));
    if (!data->scriptable) {
        Abandon(instance, std::move(data));
        return NPERR_GENERIC_ERROR;
    }
    ScriptablePluginObject& ctrl = *data->scriptable;
    // The address is empty while InitInstance runs. The real one is looked up only after that
    // succeeds, and replaces it only when not empty.
    ctrl.SetPageUrl(std::wstring());
    if (!ctrl.InitInstance()) {
        Abandon(instance, std::move(data));
        return NPERR_GENERIC_ERROR;
    }
    PageAddress address = FindPageAddress(instance);
    data->topLocation = std::move(address.topLocation);
    if (!address.href.empty()) ctrl.SetPageUrl(address.href);
    // Parameters are applied in page order, so a repeated name is applied again later. A null name
    // is skipped, and a null argv gives null values.
    for (int16_t i = 0; i < argc; ++i)
        if (argn && argn[i]) ApplyParameter(data.get(), argn[i], argv ? argv[i] : nullptr);
    // From here pdata is the owner; Destroy puts the record back into a unique_ptr. An earlier
    // return frees it instead.
    data.release();
    return NPERR_NO_ERROR;
}

// With pdata null there is nothing to undo and the call succeeds, so a repeated Destroy does no
// harm.
NPError Destroy(NPP instance, NPSavedData**) {
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    std::unique_ptr<PluginInstanceData> data(DataOf(instance));
    if (!data) return NPERR_NO_ERROR;
    ReleaseWindow(data.get());
    if (data->scriptable) {
        // The player has to go now: script on the page may still hold references that keep the
        // object alive after ours is dropped.
        data->scriptable->DestroyPlayer();
        // The object (and the controller in it) goes when the browser lets go of it too.
        Browser().releaseobject(data->scriptable);
        data->scriptable = nullptr;
    }
    data->topLocation.reset();
    instance->pdata = nullptr;
    return NPERR_NO_ERROR;
}

// Given window A, A again, null, then B: the first call creates the player, the second changes
// nothing, the third closes it and sets windowClosed, and B is ignored.
NPError SetWindow(NPP instance, NPWindow* window) {
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    PluginInstanceData* data = DataOf(instance);
    if (!window || !data || !data->scriptable) return NPERR_GENERIC_ERROR;
    ScriptablePluginObject& ctrl = *data->scriptable;
    HWND handle = static_cast<HWND>(window->window);
    if (!handle) {
        // A null handle before any window was attached changes nothing, so a later window can
        // still start the player.
        if (data->window) {
            ReleaseWindow(data);
            ctrl.ClosePlayer();
            ctrl.DestroyPlayer();
            data->windowClosed = true;
        }
        return NPERR_NO_ERROR;
    }
    // Size changes arrive as WM_SIZE; a window after the player was closed is not used.
    if (data->window || data->windowClosed) return NPERR_NO_ERROR;
    AttachWindow(data, handle);
    ctrl.CreatePlayer(handle);
    return NPERR_NO_ERROR;
}

// Accepts the stream without touching `stype`, so the browser's preset delivery kind stands.
NPError NewStream(NPP instance, NPMIMEType, NPStream*, NPBool, uint16_t*) {
    return instance ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}
NPError DestroyStream(NPP instance, NPStream*, NPReason) {
    return instance ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}
void StreamAsFile(NPP, NPStream*, const char*) {}
int32_t WriteReady(NPP, NPStream*) { return kAcceptAnyAmount; }
// Reports the whole block as consumed although nothing is kept, so the browser neither resends it
// nor ends the stream.
int32_t Write(NPP, NPStream*, int32_t, int32_t len, void*) { return len; }
void Print(NPP, NPPrint*) {}
int16_t HandleEvent(NPP, void*) { return 0; }
void URLNotify(NPP, const char*, NPReason, void*) {}

NPError GetValue(NPP instance, NPPVariable variable, void* value) {
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    switch (variable) {
    case NPPVpluginNameString:
        *static_cast<const char**>(value) = kPluginName;
        return NPERR_NO_ERROR;
    // Both strings are static; the caller reads them and must not free them.
    case NPPVpluginDescriptionString:
        *static_cast<const char**>(value) = kPluginDescription;
        return NPERR_NO_ERROR;
    // The caller gets a reference of its own; the record keeps the one that Destroy releases.
    case NPPVpluginScriptableNPObject: {
        PluginInstanceData* data = DataOf(instance);
        if (!data || !data->scriptable) return NPERR_GENERIC_ERROR;
        *static_cast<NPObject**>(value) = Browser().retainobject(data->scriptable);
        return NPERR_NO_ERROR;
    }
    // `value` is left unwritten for other variables, so the caller must check the result first.
    default:
        return NPERR_GENERIC_ERROR;
    }
}

NPError SetValue(NPP instance, NPNVariable, void*) {
    return instance ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

}  // namespace

// Writes everything through setvalue without looking at `size`, so the caller must pass a non-null
// table of at least kNpPluginFuncsMinSize bytes. `size` itself is left as the browser set it.
void FillInstanceFunctions(NPPluginFuncs* f) {
    f->version = kPluginTableVersion;
    f->newp = New;
    f->destroy = Destroy;
    f->setwindow = SetWindow;
    f->newstream = NewStream;
    f->destroystream = DestroyStream;
    f->asfile = StreamAsFile;
    f->writeready = WriteReady;
    f->write = Write;
    f->print = Print;
    f->event = HandleEvent;
    f->urlnotify = URLNotify;
    f->javaClass = nullptr;
    f->getvalue = GetValue;
    f->setvalue = SetValue;
}

}  // namespace vexo::plugin
