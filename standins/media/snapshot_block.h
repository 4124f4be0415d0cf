// The block GetSnapshot hands out: the bitmap head, 24-bit bottom-up pixel
// rows, then the play position of the picture; allocated with CoTaskMemAlloc
// for the receiver to free.
#pragma once

#include "standins/media/picture.h"

#include "controller/engine_interfaces.h"

namespace vexo::media {

// Null when the picture is empty or the memory cannot be had.
unsigned char* MakeSnapshotBlock(const Picture& picture, MediaTime position, int* size);

}  // namespace vexo::media
