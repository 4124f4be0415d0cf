// A script object the browser sees: the browser's object record followed by
// virtual operations in the order of the class hooks. The base answers false
// to every question; derived objects override what they answer.
#pragma once

#include "hosts/npapi/np_api.h"

namespace vexo::plugin {

class ScriptablePluginObjectBase : public NPObject {
public:
    explicit ScriptablePluginObjectBase(NPP npp) : npp_(npp) {}
    ScriptablePluginObjectBase(const ScriptablePluginObjectBase&) = delete;
    ScriptablePluginObjectBase& operator=(const ScriptablePluginObjectBase&) = delete;
    virtual ~ScriptablePluginObjectBase() = default;

    virtual void invalidate() {}
    virtual bool hasMethod(NPIdentifier name);
    virtual bool invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result);
    virtual bool invokeDefault(const NPVariant* args, uint32_t argCount, NPVariant* result);
    virtual bool hasProperty(NPIdentifier name);
    virtual bool getProperty(NPIdentifier name, NPVariant* result);
    virtual bool setProperty(NPIdentifier name, const NPVariant* value);
    virtual bool removeProperty(NPIdentifier name);
    virtual bool enumerate(NPIdentifier** identifiers, uint32_t* count);
    virtual bool construct(const NPVariant* args, uint32_t argCount, NPVariant* result);

    NPP npp() const { return npp_; }

private:
    NPP npp_;
};

}  // namespace vexo::plugin
