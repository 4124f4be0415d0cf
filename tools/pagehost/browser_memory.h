// The browser's memory, as NPN_MemAlloc hands it out, and the values made
// of it: a string or object result belongs to whoever receives it, who
// gives it back with NPN_ReleaseVariantValue (strings are freed, objects
// released).
#pragma once

#include "hosts/npapi/np_runtime.h"
#include "tools/pagehost/object_registry.h"

#include <cstdint>
#include <string_view>

namespace vexo::pagehost {

void* BrowserAlloc(uint32_t size);
void BrowserFree(void* memory);

// A copy of the text in browser memory (with a null byte after it, which
// the length does not count); false and a void result when out of memory.
bool ReturnString(std::string_view text, NPVariant* result);
// The object with one more reference, owned by the receiver.
void ReturnObject(ObjectRegistry& objects, NPObject* object, NPVariant* result);
// NPN_ReleaseVariantValue: frees a string, releases an object; the value is void afterwards.
void ReleaseValue(ObjectRegistry& objects, NPVariant* value);

// A string value's text (empty for any other kind).
std::string_view StringOf(const NPVariant& value);

}  // namespace vexo::pagehost
