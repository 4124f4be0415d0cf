/*
 * Answers a script's lookups on a window, first by the built-in names and then by the element
 * names in globals_. Parent links form a chain that top() climbs to the outermost window. The
 * object owns one reference to its parent, its location and each element, and gives them back in
 * its destructor.
 */
#include "tools/pagehost/window_object.h"

#include "tools/pagehost/browser_memory.h"
#include "tools/pagehost/location_object.h"

namespace vexo::pagehost {

WindowObject::~WindowObject() {
    for (const Global& g : globals_) objects_.Release(g.object);
    objects_.Release(location_);
    objects_.Release(parent_);
}

std::string WindowObject::Describe() const {
    return depth_ == 0 ? "window (top)" : "window (frame at depth " + std::to_string(depth_) + ")";
}

NPObject* WindowObject::top() const {
    // The climb ends at the first window whose parent is not a WindowObject, so a top window
    // answers with itself.
    auto* parent = dynamic_cast<WindowObject*>(AsHostObject(parent_));
    return parent ? parent->top() : self();
}

bool WindowObject::HasProperty(NPIdentifier name) {
    return name == names_.parent || name == names_.top || name == names_.self || name == names_.window ||
           name == names_.location || GlobalNamed(name) != nullptr;
}

NPObject* WindowObject::GlobalNamed(NPIdentifier name) const {
    for (const Global& g : globals_)
        if (name && g.name == name) return g.object;
    return nullptr;
}

bool WindowObject::GetProperty(NPIdentifier name, NPVariant* result) {
    NPObject* answer = nullptr;
    // Built-in names are tested first, so an element called "top" cannot hide the window's own.
    if (name == names_.parent)
        answer = parent_ ? parent_ : self();
    else if (name == names_.top)
        answer = top();
    else if (name == names_.self || name == names_.window)
        answer = self();
    else if (name == names_.location)
        answer = location_;
    else
        answer = GlobalNamed(name);
    if (!answer) return false;
    ReturnObject(objects_, answer, result);
    return true;
}

bool WindowObject::SetProperty(NPIdentifier name, const NPVariant* value) {
    auto* location = dynamic_cast<LocationObject*>(AsHostObject(location_));
    return name == names_.location && value && location && location->Navigate(*value);
}

}  // namespace vexo::pagehost
