// Where a seek lands: the key frame nearest the target, so the picture can
// start at once, unless the nearest one is too far away.
#pragma once

#include "controller/engine_interfaces.h"

#include <vector>

namespace vexo {

// frames: key-frame times in increasing order; fraction: the target's place
// in the media (0..1), where the search starts. Fewer than two key frames,
// or none within 15 seconds: the target itself.
MediaTime SnapToKeyFrame(const std::vector<MediaTime>& frames, MediaTime target, double fraction);

// Whether the seek bar may seek to `fraction` of a task that is still
// downloading: the piece there (and the one half a piece on) has arrived.
bool FractionDownloaded(const unsigned char* bits, unsigned pieceCount, double fraction);

}  // namespace vexo
