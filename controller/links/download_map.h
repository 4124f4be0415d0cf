// The seek bar's download map over time rather than bytes: key frames tie
// byte offsets to play times, so each piece of the task gets the time its
// end is reached, and the bar's slots take the bit of the piece at their
// time.
#pragma once

#include "controller/engine_interfaces.h"

#include <vector>

namespace vexo {

// Key-frame times (MediaTime) and the byte offset in the file of each.
struct KeyFrameIndex {
    std::vector<MediaTime> times;
    std::vector<long long> offsets;
};

// The engine's piece map: one bit per piece, most significant bit first.
struct PieceBits {
    unsigned int pieceSize = 0;
    unsigned int pieceCount = 0;
    std::vector<unsigned char> bits;
};

// What the seek bar is given: `count` bits in `bits`.
struct SliderMap {
    std::vector<unsigned char> bits;
    unsigned int count = 0;
};

// Both arrays have one entry per key frame, there is one, and the entry at
// count / 2 is positive in both.
bool KeyFrameIndexPresent(const KeyFrameIndex& index);

// The table has an entry per piece and the one at count / 2 is positive.
bool PieceTimeTableBuilt(const std::vector<MediaTime>& pieceTimes);

// The time at which each piece's end, (k + 1) * pieceSize, is played: read
// between the key frames around it (offset 0 at time 0 before the first);
// past the last key frame, the rest of the duration shared evenly by the
// whole pieces between it and the end of the last piece. Empty unless the
// index is present and the map has a piece size, pieces and a bit for each.
std::vector<MediaTime> BuildPieceTimeTable(const KeyFrameIndex& index, const PieceBits& map,
                                           MediaTime duration);

// `slots` bits: slot u, at time trunc(u / slots * duration), takes the bit of
// the first piece whose time is later (the last piece when none is).
SliderMap TimeSlotMap(const std::vector<MediaTime>& pieceTimes, const PieceBits& map,
                      MediaTime duration, unsigned int slots);

// The time slot map once the index is present and the table built;
// otherwise the engine's own bits with its piece count.
SliderMap MapForSlider(const KeyFrameIndex& index, const std::vector<MediaTime>& pieceTimes,
                       const PieceBits& map, MediaTime duration, unsigned int slots);

}  // namespace vexo
