// A window of the page: the top window, or a frame nested in its parent.
// "parent" is the enclosing window (the window itself at the top), "top"
// the outermost one, "self" and "window" the window itself, "location" its
// location; the window the plug-in elements are in also answers each
// element's script name with the element, as a browser's global scope does.
#pragma once

#include "tools/pagehost/host_object.h"
#include "tools/pagehost/page_names.h"

#include <vector>

namespace vexo::pagehost {

class WindowObject : public HostObject {
public:
    // A name the window answers with an element.
    struct Global {
        NPIdentifier name;
        NPObject* object;
    };

    // Takes over one reference each of `parent` (null at the top),
    // `location` and `element` (null when the element is elsewhere), which
    // answers names.element.
    WindowObject(ObjectRegistry& objects, const PageNames& names, int depth, NPObject* parent, NPObject* location,
                 NPObject* element)
        : objects_(objects), names_(names), depth_(depth), parent_(parent), location_(location) {
        if (element) globals_.push_back({names.element, element});
    }
    // The same with any number of elements, one reference of each taken over.
    WindowObject(ObjectRegistry& objects, const PageNames& names, int depth, NPObject* parent, NPObject* location,
                 std::vector<Global> globals)
        : objects_(objects), names_(names), depth_(depth), parent_(parent), location_(location),
          globals_(std::move(globals)) {}
    ~WindowObject() override;

    std::string Describe() const override;
    bool HasProperty(NPIdentifier name) override;
    bool GetProperty(NPIdentifier name, NPVariant* result) override;
    // Writing a string to "location" navigates, as location.href does.
    bool SetProperty(NPIdentifier name, const NPVariant* value) override;

    NPObject* top() const;
    NPObject* location() const { return location_; }
    int depth() const { return depth_; }

private:
    NPObject* GlobalNamed(NPIdentifier name) const;

    ObjectRegistry& objects_;
    PageNames names_;
    int depth_;
    NPObject* parent_;
    NPObject* location_;
    std::vector<Global> globals_;
};

}  // namespace vexo::pagehost
