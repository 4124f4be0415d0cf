// The product's helper libraries are loaded from a named folder, never from
// the search path, and reached only through their exports by name.
#pragma once

#include "platform/handle.h"

#include <string>

namespace vexo {

// folder + "\" + fileName (no second backslash when folder ends with one).
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& fileName);

// The library fileName of folder, with that folder first in its own
// dependencies' search; empty when it does not load.
UniqueModule LoadModuleFrom(const std::wstring& folder, const wchar_t* fileName);

// An export as its function type; null when the library lacks it.
template <typename Fn>
Fn FindExport(const UniqueModule& module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), name)));
}

}  // namespace vexo
