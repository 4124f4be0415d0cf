/*
 * Bridges the browser's C-style class record to C++ virtual calls. The browser creates an object
 * through Allocate, later passes the same pointer to the other hooks, and each converts it with
 * Base and forwards its arguments unchanged. The address of the one record, kClass, also serves as
 * the type tag by which AsScriptable recognises the plug-in's own objects.
 */
#include "hosts/plugin/plugin_class.h"

#include "hosts/plugin/scriptable_plugin_object.h"

#include <new>

namespace vexo::plugin {

namespace {

// The cast must stay a static_cast: the derived class has virtual functions and the browser's
// record has none, so the two addresses may differ and the compiler has to adjust the pointer.
ScriptablePluginObjectBase* Base(NPObject* object) { return static_cast<ScriptablePluginObjectBase*>(object); }

NPObject* Allocate(NPP npp, NPClass*) {
    // Running out of memory gives the browser a null object instead of an exception.
    ScriptablePluginObjectBase* object = new (std::nothrow) ScriptablePluginObject(npp);
    return object;
}
// The virtual destructor lets this delete through the base destroy the whole derived object.
void Deallocate(NPObject* object) { delete Base(object); }
void Invalidate(NPObject* object) { Base(object)->invalidate(); }
bool HasMethod(NPObject* object, NPIdentifier name) { return Base(object)->hasMethod(name); }
bool Invoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result) {
    return Base(object)->invoke(name, args, count, result);
}
bool InvokeDefault(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    return Base(object)->invokeDefault(args, count, result);
}
bool HasProperty(NPObject* object, NPIdentifier name) { return Base(object)->hasProperty(name); }
bool GetProperty(NPObject* object, NPIdentifier name, NPVariant* result) {
    return Base(object)->getProperty(name, result);
}
bool SetProperty(NPObject* object, NPIdentifier name, const NPVariant* value) {
    return Base(object)->setProperty(name, value);
}
bool RemoveProperty(NPObject* object, NPIdentifier name) { return Base(object)->removeProperty(name); }
bool Enumerate(NPObject* object, NPIdentifier** identifiers, uint32_t* count) {
    return Base(object)->enumerate(identifiers, count);
}
bool Construct(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    return Base(object)->construct(args, count, result);
}

// Read-only: the browser only reads a class record.
const NPClass kClass = {NP_CLASS_STRUCT_VERSION_CTOR, Allocate, Deallocate, Invalidate, HasMethod, Invoke,
                   InvokeDefault, HasProperty, GetProperty, SetProperty, RemoveProperty, Enumerate, Construct};

}  // namespace

NPClass* ScriptableClass() { return const_cast<NPClass*>(&kClass); }

ScriptablePluginObject* AsScriptable(NPObject* object) {
    // Objects from the page or another plug-in carry a different class pointer and give null, so
    // the downcast below only sees what Allocate made.
    if (!object || object->_class != &kClass) return nullptr;
    return static_cast<ScriptablePluginObject*>(Base(object));
}

}  // namespace vexo::plugin
