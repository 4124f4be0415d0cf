/*
 * Makes and releases the strings and object references that cross between the page host and a
 * plug-in. BrowserAlloc and BrowserFree are a matched malloc and free pair, so ReleaseValue can
 * free what ReturnString allocated.
 */
#include "tools/pagehost/browser_memory.h"

#include "hosts/npapi/np_variant.h"

#include <cstdlib>
#include <cstring>

namespace vexo::pagehost {

// Asks for at least one byte, because malloc(0) may return null and that would read as out of
// memory.
void* BrowserAlloc(uint32_t size) { return std::malloc(size ? size : 1); }

void BrowserFree(void* memory) { std::free(memory); }

bool ReturnString(std::string_view text, NPVariant* result) {
    VOID_TO_NPVARIANT(*result);
    auto* copy = static_cast<char*>(BrowserAlloc(static_cast<uint32_t>(text.size() + 1)));
    if (!copy) return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    // The length leaves out the final null byte: "abc" takes four bytes and reports 3.
    STRINGN_TO_NPVARIANT(copy, static_cast<uint32_t>(text.size()), *result);
    return true;
}

void ReturnObject(ObjectRegistry& objects, NPObject* object, NPVariant* result) {
    OBJECT_TO_NPVARIANT(objects.Retain(object), *result);
}

void ReleaseValue(ObjectRegistry& objects, NPVariant* value) {
    if (!value) return;
    if (NPVARIANT_IS_STRING(*value))
        BrowserFree(const_cast<NPUTF8*>(value->value.stringValue.UTF8Characters));
    else if (NPVARIANT_IS_OBJECT(*value))
        objects.Release(NPVARIANT_TO_OBJECT(*value));
    // Voiding the value makes a second release of the same variant do nothing.
    VOID_TO_NPVARIANT(*value);
}

// The view borrows the variant's characters, so it must not be used after the value is released.
std::string_view StringOf(const NPVariant& value) {
    if (!NPVARIANT_IS_STRING(value) || !value.value.stringValue.UTF8Characters) return {};
    return std::string_view(value.value.stringValue.UTF8Characters, value.value.stringValue.UTF8Length);
}

}  // namespace vexo::pagehost
