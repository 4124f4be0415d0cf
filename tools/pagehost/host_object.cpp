/*
 * Connects C++ HostObject instances to the C function table of NPAPI. CreateHostObject has the
 * registry create a record of this class and then attaches the object; calls on the record are
 * forwarded to it, and Deallocate destroys both. Default calls, construction, removal and
 * enumeration are refused for every host object.
 */
#include "tools/pagehost/host_object.h"

#include <new>

namespace vexo::pagehost {

namespace {

// The NPObject header first, so a record pointer is an NPObject pointer.
struct HostRecord {
    NPObject header;
    HostObject* object;
};

// Valid only for records of kHostClass; any other NPObject has no object pointer behind its
// header.
HostObject* Of(NPObject* record) { return reinterpret_cast<HostRecord*>(record)->object; }

// The braces zero the record, so its object is null until CreateHostObject attaches one. The
// forwarding functions test for that null.
NPObject* __cdecl Allocate(NPP, NPClass*) {
    auto* record = new (std::nothrow) HostRecord{};
    return record ? &record->header : nullptr;
}

// The record owns its HostObject, so the two end together.
void __cdecl Deallocate(NPObject* record) {
    auto* host = reinterpret_cast<HostRecord*>(record);
    delete host->object;
    delete host;
}

void __cdecl Invalidate(NPObject*) {}

bool __cdecl HasMethod(NPObject* record, NPIdentifier name) { return Of(record) && Of(record)->HasMethod(name); }

bool __cdecl Invoke(NPObject* record, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result) {
    return Of(record) && Of(record)->Invoke(name, args, count, result);
}

bool __cdecl InvokeDefault(NPObject*, const NPVariant*, uint32_t, NPVariant*) { return false; }

bool __cdecl HasProperty(NPObject* record, NPIdentifier name) { return Of(record) && Of(record)->HasProperty(name); }

bool __cdecl GetProperty(NPObject* record, NPIdentifier name, NPVariant* result) {
    return Of(record) && Of(record)->GetProperty(name, result);
}

bool __cdecl SetProperty(NPObject* record, NPIdentifier name, const NPVariant* value) {
    return Of(record) && Of(record)->SetProperty(name, value);
}

bool __cdecl RemoveProperty(NPObject*, NPIdentifier) { return false; }

bool __cdecl Enumerate(NPObject*, NPIdentifier**, uint32_t*) { return false; }

bool __cdecl Construct(NPObject*, const NPVariant*, uint32_t, NPVariant*) { return false; }

// The table's address also serves as the type mark that AsHostObject compares.
NPClass kHostClass = {
    NP_CLASS_STRUCT_VERSION, Allocate,    Deallocate,     Invalidate, HasMethod, Invoke,   InvokeDefault,
    HasProperty,             GetProperty, SetProperty,    RemoveProperty, Enumerate, Construct,
};

}  // namespace

NPObject* CreateHostObject(ObjectRegistry& objects, std::unique_ptr<HostObject> object) {
    if (!object) return nullptr;
    NPObject* record = objects.Create(nullptr, &kHostClass);
    // On failure the unique_ptr still owns the object and destroys it.
    if (!record) return nullptr;
    object->self_ = record;
    // Ownership passes to the record here. The returned pointer carries the creating reference,
    // which the caller must release or pass on.
    reinterpret_cast<HostRecord*>(record)->object = object.release();
    return record;
}

// Gives null for a null pointer and for objects of another class, such as the plug-in's own.
HostObject* AsHostObject(NPObject* record) {
    return record && record->_class == &kHostClass ? Of(record) : nullptr;
}

}  // namespace vexo::pagehost
