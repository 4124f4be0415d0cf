// The objects the page host itself makes for the plug-in to script (the
// page's windows, their locations, the plug-in's element). Each lives
// behind an NPObject record of one class of ours, so the browser functions
// reach them through the class hooks exactly as they reach the plug-in's
// objects. Hooks answer false unless a kind says otherwise.
#pragma once

#include "hosts/npapi/np_runtime.h"
#include "tools/pagehost/object_registry.h"

#include <memory>
#include <string>

namespace vexo::pagehost {

class HostObject {
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    virtual ~HostObject() = default;

    // What the object is, for the leak report ("window (top)", "location", ...).
    virtual std::string Describe() const = 0;

    virtual bool HasProperty(NPIdentifier) { return false; }
    virtual bool GetProperty(NPIdentifier, NPVariant*) { return false; }
    virtual bool SetProperty(NPIdentifier, const NPVariant*) { return false; }
    virtual bool HasMethod(NPIdentifier) { return false; }
    virtual bool Invoke(NPIdentifier, const NPVariant*, uint32_t, NPVariant*) { return false; }

    // The object's record (no reference of its own).
    NPObject* self() const { return self_; }

private:
    friend NPObject* CreateHostObject(ObjectRegistry& objects, std::unique_ptr<HostObject> object);
    NPObject* self_ = nullptr;
};

// The record for `object`, with one reference for the caller; the object
// is deleted when the last reference goes. Null when out of memory.
NPObject* CreateHostObject(ObjectRegistry& objects, std::unique_ptr<HostObject> object);

// The host object behind a record; null for objects of other classes.
HostObject* AsHostObject(NPObject* record);

}  // namespace vexo::pagehost
