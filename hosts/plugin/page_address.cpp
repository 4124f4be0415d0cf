/*
 * Climbs from the instance's own window through "parent" until a window is its own parent, then
 * reads "location" and "href" from that one. Each step is a property read through the browser's
 * table, and the first that fails ends the search with whatever was found by then.
 */
#include "hosts/plugin/page_address.h"

#include "hosts/script/script_text_decoder.h"

namespace vexo::plugin {

namespace {

ObjectRef ObjectProperty(NPP instance, NPObject* object, const char* name) {
    VariantValue value;
    if (!Browser().getproperty(instance, object, Browser().getstringidentifier(name), value.put())) return ObjectRef();
    return value.TakeObject();
}

// The top window, or null: the window whose parent is itself.
ObjectRef TopWindow(NPP instance, ObjectRef window) {
    // A window nested n frames deep is recognised in pass n, counting from 0, so nesting up to 31
    // resolves and a deeper chain yields null.
    for (int depth = 0; window && depth < kMaxFrameDepth; ++depth) {
        ObjectRef parent = ObjectProperty(instance, window.get(), "parent");
        if (!parent) return ObjectRef();
        if (parent.get() == window.get()) return window;  // parent's own reference goes with `parent`
        window = std::move(parent);
    }
    return ObjectRef();
}

}  // namespace

PageAddress FindPageAddress(NPP instance) {
    PageAddress address;
    ObjectRef window;
    if (Browser().getvalue(instance, NPNVWindowNPObject, window.put()) != NPERR_NO_ERROR || !window) {
        window.release();  // a failed call leaves nothing of ours there
        return address;
    }
    ObjectRef top = TopWindow(instance, std::move(window));
    if (!top) return address;
    // Stored before href is read, so navigation still has its target when href is missing, not a
    // string, or over the limit.
    address.topLocation = ObjectProperty(instance, top.get(), "location");
    if (!address.topLocation) return address;
    VariantValue href;
    if (!Browser().getproperty(instance, address.topLocation.get(), Browser().getstringidentifier("href"), href.put()))
        return address;
    if (!NPVARIANT_IS_STRING(href.get())) return address;
    const NPString& text = NPVARIANT_TO_STRING(href.get());
    // The length counts UTF-8 bytes: 4094 is still decoded, 4095 leaves href empty.
    if (text.UTF8Length <= kMaxPageAddressBytes)
        address.href = script::DecodeScriptText(text.UTF8Characters, text.UTF8Length);
    return address;
}

}  // namespace vexo::plugin
