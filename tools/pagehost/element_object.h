// The plug-in's element (<embed> or <object>): the scope the plug-in's page
// events are evaluated in. It answers its id, name, tag name and type.
#pragma once

#include "tools/pagehost/host_object.h"
#include "tools/pagehost/page_names.h"

#include <string>

namespace vexo::pagehost {

class ElementObject : public HostObject {
public:
    ElementObject(const PageNames& names, std::string tag, std::string scriptName, std::string type)
        : names_(names), tag_(std::move(tag)), scriptName_(std::move(scriptName)), type_(std::move(type)) {}

    std::string Describe() const override { return "element <" + tag_ + ">"; }
    bool HasProperty(NPIdentifier name) override;
    bool GetProperty(NPIdentifier name, NPVariant* result) override;

private:
    PageNames names_;
    std::string tag_;
    std::string scriptName_;
    std::string type_;
};

}  // namespace vexo::pagehost
