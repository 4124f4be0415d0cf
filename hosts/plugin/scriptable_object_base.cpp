/*
 * Supplies the refusing defaults for script objects: a derived class overrides only what it
 * supports, and the class hooks can call every operation regardless. ScriptablePluginObject leaves
 * default invocation, removal, enumeration and construction to these, and they leave the output
 * arguments untouched.
 */
#include "hosts/plugin/scriptable_object_base.h"

namespace vexo::plugin {

bool ScriptablePluginObjectBase::hasMethod(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::invoke(NPIdentifier, const NPVariant*, uint32_t, NPVariant*) { return false; }
bool ScriptablePluginObjectBase::invokeDefault(const NPVariant*, uint32_t, NPVariant*) { return false; }
bool ScriptablePluginObjectBase::hasProperty(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::getProperty(NPIdentifier, NPVariant*) { return false; }
bool ScriptablePluginObjectBase::setProperty(NPIdentifier, const NPVariant*) { return false; }
bool ScriptablePluginObjectBase::removeProperty(NPIdentifier) { return false; }
bool ScriptablePluginObjectBase::enumerate(NPIdentifier**, uint32_t*) { return false; }
bool ScriptablePluginObjectBase::construct(const NPVariant*, uint32_t, NPVariant*) { return false; }

}  // namespace vexo::plugin
