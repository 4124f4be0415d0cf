/*
 * Answers script property reads on a plug-in element by comparing identifiers with the page's
 * resolved names. HasProperty and GetProperty must cover the same names, and each string answer is
 * a copy the receiver owns.
 */
#include "tools/pagehost/element_object.h"

#include "tools/pagehost/browser_memory.h"
#include "tools/pagehost/page_scanner.h"

namespace vexo::pagehost {

bool ElementObject::HasProperty(NPIdentifier name) {
    return name == names_.id || name == names_.name || name == names_.tagName || name == names_.type;
}

bool ElementObject::GetProperty(NPIdentifier name, NPVariant* result) {
    if (name == names_.id || name == names_.name) return ReturnString(scriptName_, result);
    if (name == names_.tagName) {
        // Works on a copy, so Describe keeps the original case: "embed" is answered as "EMBED".
        std::string upper = tag_;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return ReturnString(upper, result);
    }
    if (name == names_.type) return ReturnString(type_, result);
    return false;
}

}  // namespace vexo::pagehost
