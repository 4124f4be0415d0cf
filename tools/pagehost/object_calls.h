// Script calls on any live object, the plug-in's or the page's own, made
// the way a browser makes them: through the object's class hooks, with the
// result set to void first. A call on an object that is not alive is
// refused and reported, a hook the class lacks (or its structure version
// does not have) makes the call fail.
#pragma once

#include "hosts/npapi/np_runtime.h"
#include "tools/pagehost/object_registry.h"

#include <functional>
#include <string>

namespace vexo::pagehost {

class ObjectCalls {
public:
    using Reporter = std::function<void(const std::string&)>;
    ObjectCalls(ObjectRegistry& objects, Reporter violation) : objects_(objects), violation_(std::move(violation)) {}

    bool HasProperty(NPObject* object, NPIdentifier name);
    bool GetProperty(NPObject* object, NPIdentifier name, NPVariant* result);
    bool SetProperty(NPObject* object, NPIdentifier name, const NPVariant* value);
    bool RemoveProperty(NPObject* object, NPIdentifier name);
    bool HasMethod(NPObject* object, NPIdentifier name);
    bool Invoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result);
    bool InvokeDefault(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result);
    bool Enumerate(NPObject* object, NPIdentifier** names, uint32_t* count);
    bool Construct(NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result);

private:
    // The class of a live object; null (and reported) for anything else.
    NPClass* ClassOf(NPObject* object, const char* function);

    ObjectRegistry& objects_;
    Reporter violation_;
};

}  // namespace vexo::pagehost
