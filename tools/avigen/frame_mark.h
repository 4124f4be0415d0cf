// The machine-readable frame number at the bottom of every clip frame: a strip
// of cells (white guard, 16 bits most significant first, black guard) that
// survives JPEG and scaling, so tests can tell which frame a picture shows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexo::avigen {

constexpr int kMarkBits = 16;
constexpr int kMarkCells = kMarkBits + 2;

struct CellRect {
    int left, top, right, bottom;
};

// Cell `cell` (0 .. kMarkCells-1) of a frame of the given size. The strip is
// the bottom eighth of the frame, so the layout scales with the picture.
CellRect MarkCell(int cell, int width, int height);
int MarkStripTop(int height);
bool MarkCellIsWhite(uint32_t frame, int cell);

// Reads the frame number (modulo 65536) from a whole frame picture at any
// scale. `top` points at the first byte of the top row; pass a negative
// stride for bottom-up bitmaps. Pixels are B,G,R(,A) bytes, 3 or 4 per pixel.
// Returns -1 when the guard cells are not where a clip frame has them.
int ReadFrameMark(const uint8_t* top, ptrdiff_t strideBytes, int width, int height,
                  int bytesPerPixel);

}  // namespace vexo::avigen
