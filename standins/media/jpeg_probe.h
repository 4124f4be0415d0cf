// Reads a JPEG's picture size from its frame header without decoding it, so
// a damaged frame that claims a giant picture never reaches the decoder.
#pragma once

#include <cstddef>

namespace vexo::media {

// False when the bytes do not start like a JPEG or no frame header comes
// before the first scan.
bool ProbeJpegSize(const unsigned char* data, size_t size, int* width, int* height);

}  // namespace vexo::media
