/*
 * Reads and changes a window's address through "href"; other names are refused, and a write goes
 * through Navigate.
 */
#include "tools/pagehost/location_object.h"

#include "hosts/npapi/np_variant.h"
#include "tools/pagehost/browser_memory.h"

namespace vexo::pagehost {

bool LocationObject::GetProperty(NPIdentifier name, NPVariant* result) {
    if (name != names_.href) return false;
    return ReturnString(href_, result);
}

bool LocationObject::SetProperty(NPIdentifier name, const NPVariant* value) {
    return name == names_.href && value && Navigate(*value);
}

// The new address is stored before the navigator hears of it; without a navigator it is just
// stored.
bool LocationObject::Navigate(const NPVariant& value) {
    if (!NPVARIANT_IS_STRING(value)) return false;
    href_ = std::string(StringOf(value));
    if (navigate_) navigate_(depth_, href_);
    return true;
}

}  // namespace vexo::pagehost
