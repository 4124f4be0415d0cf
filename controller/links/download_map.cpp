/*
 * Converts a bitmap of downloaded pieces into one indexed by play time. BuildPieceTimeTable gives
 * each piece a time, TimeSlotMap uses that table to choose a piece for each slot, and MapForSlider
 * decides whether the result can be used at all. Both walks advance a cursor that never goes back,
 * so each is a single pass over its input.
 */
#include "controller/links/download_map.h"

namespace vexo {

namespace {

// A map shorter than its piece count lacks the pieces past its end.
bool HasPiece(const PieceBits& map, unsigned int piece) {
    return piece / 8 < map.bits.size() && PieceMapHasPiece(map.bits.data(), piece);
}

// Between two key frames, offset0 <= at < offset1.
MediaTime Interpolate(long long offset0, MediaTime time0, long long offset1, MediaTime time1,
                      long long at) {
    // The product first, in the 64-bit mantissa, so whole results stay whole.
    const long double part = static_cast<long double>(at - offset0) *
                             static_cast<long double>(time1 - time0) /
                             static_cast<long double>(offset1 - offset0);
    // Between offset 0 at time 0 and offset 1000 at time 500, offset 250 gives 250 * 500 / 1000 =
    // 125.
    return time0 + static_cast<MediaTime>(part);
}

}  // namespace

bool KeyFrameIndexPresent(const KeyFrameIndex& index) {
    const size_t count = index.times.size();
    // The middle entry is probed because a first key frame may well sit at time 0 and offset 0.
    // With a single entry, count / 2 is 0, so that one must be positive itself.
    return count != 0 && index.offsets.size() == count && index.times[count / 2] > 0 &&
           index.offsets[count / 2] > 0;
}

bool PieceTimeTableBuilt(const std::vector<MediaTime>& pieceTimes) {
    return !pieceTimes.empty() && pieceTimes[pieceTimes.size() / 2] > 0;
}

std::vector<MediaTime> BuildPieceTimeTable(const KeyFrameIndex& index, const PieceBits& map,
                                           MediaTime duration) {
    if (!KeyFrameIndexPresent(index) || map.pieceSize == 0 || map.pieceCount == 0 ||
        map.bits.size() < PieceMapBitBytes(map.pieceCount))
        return {};
    const size_t count = index.offsets.size();
    const long long pieceSize = map.pieceSize;
    const long long lastOffset = index.offsets.back();
    const MediaTime lastTime = index.times.back();
    const long long end = static_cast<long long>(map.pieceCount) * pieceSize;
    // With 10 pieces of 100 bytes, a last key frame at offset 750 and time 800, and a duration of
    // 1000, the end is 1000, tailPieces is 250 / 100 = 2 and tailStep is 100. If less than one
    // piece is left, the step is 0 and nothing is divided by zero.
    const long long tailPieces = (end - lastOffset) / pieceSize;
    const MediaTime tailStep = tailPieces > 0 ? (duration - lastTime) / tailPieces : 0;

    std::vector<MediaTime> table(map.pieceCount);
    size_t next = 0;  // the first entry past the previous piece's end
    for (unsigned int k = 0; k < map.pieceCount; ++k) {
        // The product is formed in 64 bits, as a file can be larger than 32 bits can count.
        const long long pieceEnd = static_cast<long long>(k + 1) * pieceSize;
        while (next < count && index.offsets[next] <= pieceEnd) ++next;
        if (next < count) {
            // The entry before `next` is at or before the piece's end (the
            // search passed it), so the offsets around it increase.
            const long long offset0 = next > 0 ? index.offsets[next - 1] : 0;
            const MediaTime time0 = next > 0 ? index.times[next - 1] : 0;
            table[k] = Interpolate(offset0, time0, index.offsets[next], index.times[next], pieceEnd);
        } else {
            // In the example above, the pieces ending at 800, 900 and 1000 get the times 800, 900
            // and 1000.
            table[k] = lastTime + tailStep * ((pieceEnd - lastOffset) / pieceSize);
        }
    }
    return table;
}

SliderMap TimeSlotMap(const std::vector<MediaTime>& pieceTimes, const PieceBits& map,
                      MediaTime duration, unsigned int slots) {
    SliderMap out;
    out.count = slots;
    out.bits.assign(PieceMapBitBytes(slots), 0);
    const size_t pieces = pieceTimes.size();
    // Without a table the slots stay clear, but the count is still the one asked for.
    if (pieces == 0) return out;
    size_t piece = 0;
    for (unsigned int u = 0; u < slots; ++u) {
        // Slot 3 of 200 over a duration of 1000 falls at 15. With no slots the division is never
        // reached.
        const MediaTime at = static_cast<MediaTime>(u) * duration / static_cast<MediaTime>(slots);
        while (piece < pieces && pieceTimes[piece] <= at) ++piece;
        const size_t chosen = piece < pieces ? piece : pieces - 1;
        if (HasPiece(map, static_cast<unsigned int>(chosen))) PieceMapSetPiece(out.bits.data(), u);
    }
    return out;
}

SliderMap MapForSlider(const KeyFrameIndex& index, const std::vector<MediaTime>& pieceTimes,
                       const PieceBits& map, MediaTime duration, unsigned int slots) {
    if (KeyFrameIndexPresent(index) && PieceTimeTableBuilt(pieceTimes))
        return TimeSlotMap(pieceTimes, map, duration, slots);
    // The count here is the number of pieces, not slots, so the bits must be read with the
    // returned count.
    return {map.bits, map.pieceCount};
}

}  // namespace vexo
