// The seek bar's download map: which pieces of the playing task are on disk
// (one bit per piece, most significant bit first), as the controller sets it
// from whichever thread it runs on, and the picture of it that the painter
// draws. Its own lock guards both; a painter holds its window's lock first.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "skin/critical_section.h"

#include <cstdint>
#include <vector>

namespace vexo {

class DownloadMap {
public:
    DownloadMap() = default;
    DownloadMap(const DownloadMap&) = delete;
    DownloadMap& operator=(const DownloadMap&) = delete;

    // Takes a copy of the bits. A new piece count starts a new map; a count
    // of 0 or less only copies bits into the map there is. True when the
    // bits differ from the ones last drawn (the bar has to be painted again).
    bool Set(const uint8_t* bits, int pieceCount, int byteLength, uint32_t value1, uint32_t value2);
    // Forgets the map; true when there was one.
    bool Clear();

    int PieceCount();
    // The byte length the map was made with.
    int ByteLength();
    bool IsPieceSet(int piece);
    // The two values the controller passes along with a map (kept, not drawn).
    uint32_t Value1();
    uint32_t Value2();

    // What the painter brings: the bar's geometry and the fill image.
    struct Geometry {
        int width = 0;          // the bar's width
        int pictureHeight = 0;  // the map's own height
        int travel = 0;         // pixels of the thumb's travel
        int offset = 0;         // where position 0 lies (half a thumb)
        int drawHeight = 0;     // rows of the bar the map covers
    };
    // Brings the picture up to date (when the bits, the geometry or the fill
    // image changed) and draws it at (0, 0) of graphics. Nothing without a
    // map, a fill image or a size.
    void Draw(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* downloaded, const Geometry& geometry);

private:
    bool Rebuild(Gdiplus::GpBitmap* downloaded, const Geometry& geometry);
    bool Bit(int piece) const;

    CriticalSection lock_;
    int pieceCount_ = 0;
    int byteLength_ = 0;
    std::vector<uint8_t> bits_;
    std::vector<uint8_t> drawnBits_;
    GdipBitmap picture_;
    uint32_t value1_ = 0;
    uint32_t value2_ = 0;
    // What the picture was made from.
    Geometry drawnGeometry_;
    Gdiplus::GpBitmap* drawnImage_ = nullptr;
};

}  // namespace vexo
