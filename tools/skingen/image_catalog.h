// Every image the default skin uses: its file (relative to the skin folder),
// how its frames are laid out, what it is for, and how it is drawn.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <string>
#include <vector>

namespace vexo::skingen {

struct CatalogImage {
    const wchar_t* file;
    int columns;  // frames side by side
    int rows;     // frames one above the other (check boxes)
    const wchar_t* use;
    GdipBitmap (*make)();
};

const std::vector<CatalogImage>& SkinImages();

// Draws every image and writes it under `skinDir` ("images" is created);
// reports each failure on stderr and returns false when any failed.
bool WriteSkinImages(const std::wstring& skinDir);

}  // namespace vexo::skingen
