// Owners for GDI objects that end with DeleteObject: bitmaps, regions, fonts
// and brushes, one type each so that they cannot be mixed up.
#pragma once

#include "platform/handle.h"

#include <windows.h>

namespace vexo {

template <typename Handle>
struct GdiObjectTraits {
    using Type = Handle;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::DeleteObject(h); }
};

using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = Unique<GdiObjectTraits<HRGN>>;
using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBrush = Unique<GdiObjectTraits<HBRUSH>>;

}  // namespace vexo
