// The instance's script object, which is also its controller: the page's
// property reads, writes and calls are looked up in the member table and
// forwarded to the controller's operations.
#pragma once

#include "controller/vexo_ctrl_base.h"
#include "hosts/plugin/scriptable_object_base.h"
#include "hosts/script/script_members.h"

namespace vexo::plugin {

class ScriptablePluginObject : public ScriptablePluginObjectBase, public CVexoCtrlBase {
public:
    explicit ScriptablePluginObject(NPP npp);
    ~ScriptablePluginObject() override = default;

    bool hasMethod(NPIdentifier name) override;
    bool invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result) override;
    bool hasProperty(NPIdentifier name) override;
    bool getProperty(NPIdentifier name, NPVariant* result) override;
    bool setProperty(NPIdentifier name, const NPVariant* value) override;

private:
    // The member a browser identifier names, after lower-casing; null when unknown.
    const script::ScriptMember* Lookup(NPIdentifier name) const;
    bool SetResult(script::Kind kind, const script::ScriptData& data, NPVariant* result) const;

    // The identifiers of the members' plug-in names, resolved once.
    NPIdentifier identifiers_[script::kScriptMemberCount] = {};
};

}  // namespace vexo::plugin
