/*
 * Carries the browser's object functions to the hooks in an object's class. Each call goes through
 * ClassOf, which vouches for the object, and then needs the hook to be present; a missing hook
 * answers false, like a hook that refuses. Results are cleared before the hook runs.
 */
#include "tools/pagehost/object_calls.h"

#include "hosts/npapi/np_variant.h"

namespace vexo::pagehost {

// The registry is asked before the record is read, because a dead object's memory may be gone.
// Null counts as not alive and is reported too, under the name of the browser function.
NPClass* ObjectCalls::ClassOf(NPObject* object, const char* function) {
    if (object && objects_.Alive(object)) return object->_class;
    if (violation_) violation_(std::string(function) + " on an object that is not alive");
    return nullptr;
}

bool ObjectCalls::HasProperty(NPObject* object, NPIdentifier name) {
    NPClass* c = ClassOf(object, "NPN_HasProperty");
    return c && c->hasProperty && c->hasProperty(object, name);
}

bool ObjectCalls::GetProperty(NPObject* object, NPIdentifier name, NPVariant* result) {
    if (!result) return false;
    // Set to void first, so the caller can examine or release the result even when the object is
    // dead or the hook fails without writing to it.
    VOID_TO_NPVARIANT(*result);
    NPClass* c = ClassOf(object, "NPN_GetProperty");
    return c && c->getProperty && c->getProperty(object, name, result);
}

bool ObjectCalls::SetProperty(NPObject* object, NPIdentifier name, const NPVariant* value) {
    NPClass* c = ClassOf(object, "NPN_SetProperty");
    // A null value is refused only after ClassOf has run, so a dead object is still reported.
    return value && c && c->setProperty && c->setProperty(object, name, value);
}

bool ObjectCalls::RemoveProperty(NPObject* object, NPIdentifier name) {
    NPClass* c = ClassOf(object, "NPN_RemoveProperty");
    return c && c->removeProperty && c->removeProperty(object, name);
}

bool ObjectCalls::HasMethod(NPObject* object, NPIdentifier name) {
    NPClass* c = ClassOf(object, "NPN_HasMethod");
    return c && c->hasMethod && c->hasMethod(object, name);
}

bool ObjectCalls::Invoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t count,
                         NPVariant* result) {
    // Null arguments are accepted only with a count of zero.
    if (!result || (count && !args)) return false;
    VOID_TO_NPVARIANT(*result);
    NPClass* c = ClassOf(object, "NPN_Invoke");
    return c && c->invoke && c->invoke(object, name, args, count, result);
}

bool ObjectCalls::InvokeDefault(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    if (!result || (count && !args)) return false;
    VOID_TO_NPVARIANT(*result);
    NPClass* c = ClassOf(object, "NPN_InvokeDefault");
    return c && c->invokeDefault && c->invokeDefault(object, args, count, result);
}

bool ObjectCalls::Enumerate(NPObject* object, NPIdentifier** names, uint32_t* count) {
    if (!names || !count) return false;
    *names = nullptr;
    *count = 0;
    NPClass* c = ClassOf(object, "NPN_Enumerate");
    // The version is tested before the field is read: a class built for an older interface has a
    // shorter record that ends before enumerate. Construct does the same with its own, later
    // version.
    return c && c->structVersion >= NP_CLASS_STRUCT_VERSION_ENUM && c->enumerate && c->enumerate(object, names, count);
}

bool ObjectCalls::Construct(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    if (!result || (count && !args)) return false;
    VOID_TO_NPVARIANT(*result);
    NPClass* c = ClassOf(object, "NPN_Construct");
    return c && c->structVersion >= NP_CLASS_STRUCT_VERSION_CTOR && c->construct &&
           c->construct(object, args, count, result);
}

}  // namespace vexo::pagehost
