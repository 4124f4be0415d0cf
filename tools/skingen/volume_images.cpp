#include "tools/skingen/volume_images.h"

#include "tools/skingen/canvas.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

namespace vexo::skingen {

namespace {

constexpr int kBand = 4;

GdipBitmap Flat(ARGB colour) {
    GdipBitmap piece = NewBitmap(4, kBand);
    GdipGraphics g = GraphicsFor(piece.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 0, 0, 4, kBand, colour);
    return piece;
}

// Half of a disc as wide as the band is high; `centreX` puts its centre on
// the piece's right (left cap) or left (right cap) edge.
GdipBitmap Cap(ARGB colour, float centreX) {
    Canvas canvas(kBand / 2, kBand);
    if (!canvas.ok()) return GdipBitmap();
    GdipPath disc = CirclePath(centreX, kBand / 2.0f, kBand / 2.0f);
    Fill(canvas.g(), disc.get(), colour);
    return canvas.Finish();
}

}  // namespace

GdipBitmap MakeVolumeCapLeft() { return Cap(kAccent, kBand / 2.0f); }
GdipBitmap MakeVolumeTrack() { return Flat(kTrack); }
GdipBitmap MakeVolumeCapRight() { return Cap(kTrack, 0.0f); }
GdipBitmap MakeVolumeLevel() { return Flat(kAccent); }

}  // namespace vexo::skingen
