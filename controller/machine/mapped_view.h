// Owner of a view of a file mapping: unmapped exactly once, like the handle
// owners of platform/handle.h.
#pragma once

#include "platform/handle.h"

namespace vexo {

struct MappedViewTraits {
    using Type = void*;
    static Type invalid() { return nullptr; }
    static void close(Type view) { ::UnmapViewOfFile(view); }
};

using UniqueMappedView = Unique<MappedViewTraits>;

}  // namespace vexo
