/*
 * Computes the picture's rectangle in client coordinates and translates the same two settings into
 * the player's frame mode.
 */
#include "standins/media/frame_placement.h"

#include "controller/engine_interfaces.h"

#include <cmath>

namespace vexo::media {

RECT PlacePicture(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight,
                  int aspect, bool stretch) {
    RECT none{0, 0, 0, 0};
    if (clientWidth <= 0 || clientHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return none;
    if (stretch) return RECT{0, 0, clientWidth, clientHeight};
    double ratio = aspect == kAspect4x3    ? 4.0 / 3.0
                   : aspect == kAspect16x9 ? 16.0 / 9.0
                                           : static_cast<double>(pictureWidth) / pictureHeight;
    int width = clientWidth, height = clientHeight;
    // A window wider than the ratio keeps its height, any other its width. An 800x600 window at
    // 16:9 keeps width 800, gets height 450 and top 75.
    if (static_cast<double>(clientWidth) / clientHeight > ratio)
        width = static_cast<int>(std::lround(clientHeight * ratio));
    else
        height = static_cast<int>(std::lround(clientWidth / ratio));
    // An extreme ratio can round a side to 0, which would look like the empty "nothing to place"
    // result.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    int left = (clientWidth - width) / 2, top = (clientHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

int FrameModeOf(int aspect, bool stretch) {
    // Stretch outranks the aspect, as in PlacePicture.
    if (stretch) return 1;
    if (aspect == kAspect4x3) return 2;
    if (aspect == kAspect16x9) return 3;
    return 0;
}

}  // namespace vexo::media
