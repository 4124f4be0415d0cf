// The decoded pixels of every skin image file the process has read, kept by
// path so that a file is decoded once however many elements and players show
// it, and kept for the life of the process: the elements' bitmaps show these
// pixels without copies of their own. Each element still gets a GDI+ bitmap
// object of its own over them, because one GDI+ object may not be drawn by
// two threads at once and every window paints on its own animation thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexo {

// One image in 32-bit ARGB, rows top-down, width pixels a row.
struct DecodedImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
};

// The pixels of the file, decoded on first use. A file that changed on disk
// (size or write time) is decoded again. Null when it cannot be read or has
// a zero width or height.
std::shared_ptr<const DecodedImage> DecodedSkinImage(const std::wstring& path);

// How many files the cache has decoded since the process started.
unsigned DecodedImageFileCount();

// Lets go of the decoder (the skin store does, with the last controller,
// while COM still runs). The pixels stay: bitmaps made from them may outlive
// the skin store, and the next player finds them decoded.
void ReleaseImageDecoder();

}  // namespace vexo
