// Where the picture goes inside the window: centred in the largest rectangle
// of the chosen shape (the picture's own, 4:3 or 16:9), black bars around it,
// or the whole window when stretching.
#pragma once

#include <windows.h>

namespace vexo::media {

// aspect is a kAspect... code of the engine contract (others count as the
// picture's own shape). An empty rectangle when nothing can be placed.
RECT PlacePicture(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight,
                  int aspect, bool stretch);

// The player's frame mode for the same settings: 0 own shape, 1 fill, 2 4:3, 3 16:9.
int FrameModeOf(int aspect, bool stretch);

}  // namespace vexo::media
