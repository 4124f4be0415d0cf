// The property names the page's own objects answer, resolved to identifiers
// once, as the objects compare identifiers rather than text.
#pragma once

#include "hosts/npapi/np_runtime.h"
#include "tools/pagehost/identifier_table.h"

#include <string>

namespace vexo::pagehost {

struct PageNames {
    NPIdentifier parent = nullptr;
    NPIdentifier top = nullptr;
    NPIdentifier self = nullptr;
    NPIdentifier window = nullptr;
    NPIdentifier location = nullptr;
    NPIdentifier href = nullptr;
    NPIdentifier id = nullptr;
    NPIdentifier name = nullptr;
    NPIdentifier tagName = nullptr;
    NPIdentifier type = nullptr;
    NPIdentifier element = nullptr;  // the element's script name as a global; null when it has none

    static PageNames Resolve(IdentifierTable& identifiers, const std::string& elementName) {
        PageNames n;
        n.parent = identifiers.FromString("parent");
        n.top = identifiers.FromString("top");
        n.self = identifiers.FromString("self");
        n.window = identifiers.FromString("window");
        n.location = identifiers.FromString("location");
        n.href = identifiers.FromString("href");
        n.id = identifiers.FromString("id");
        n.name = identifiers.FromString("name");
        n.tagName = identifiers.FromString("tagName");
        n.type = identifiers.FromString("type");
        if (!elementName.empty()) n.element = identifiers.FromString(elementName);
        return n;
    }
};

}  // namespace vexo::pagehost
