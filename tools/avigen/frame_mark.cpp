/*
 * Lays out, colours and reads back the strip of cells that carries a frame's number. The reader
 * takes its rectangles from MarkCell, so whoever draws the strip must use the same function. It
 * checks the two guard cells first, then rebuilds the number bit by bit.
 */
#include "tools/avigen/frame_mark.h"

namespace vexo::avigen {

int MarkStripTop(int height) { return height - height / 8; }

// Multiplying before dividing makes each cell end exactly where the next begins: at width 320,
// cell 0 covers 0..17 and cell 1 covers 17..35.
CellRect MarkCell(int cell, int width, int height) {
    return {cell * width / kMarkCells, MarkStripTop(height), (cell + 1) * width / kMarkCells,
            height};
}

bool MarkCellIsWhite(uint32_t frame, int cell) {
    if (cell == 0) return true;
    if (cell == kMarkCells - 1) return false;
    int bit = kMarkBits - cell;  // cell 1 carries bit 15
    return ((frame >> bit) & 1u) != 0;
}

namespace {
// Mean luma of the middle half of a cell, away from JPEG ringing at its edges.
int CellLuma(const uint8_t* top, ptrdiff_t stride, int bpp, const CellRect& r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int x0 = r.left + w / 4, x1 = r.right - w / 4;
    int y0 = r.top + h / 4, y1 = r.bottom - h / 4;
    if (x1 <= x0) x1 = x0 + 1;
    if (y1 <= y0) y1 = y0 + 1;
    long long sum = 0, count = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = top + stride * y;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + x * bpp;
            sum += (p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000;
            ++count;
        }
    }
    return static_cast<int>(sum / count);
}
}  // namespace

int ReadFrameMark(const uint8_t* top, ptrdiff_t strideBytes, int width, int height,
                  int bytesPerPixel) {
    if (!top || (bytesPerPixel != 3 && bytesPerPixel != 4) || width < kMarkCells * 2 ||
        height < 16)
        return -1;
    // A luma from 64 to 192 makes the whole mark unreadable instead of yielding a guessed bit.
    auto white = [&](int cell, bool* sure) {
        int luma = CellLuma(top, strideBytes, bytesPerPixel, MarkCell(cell, width, height));
        *sure = luma > 192 || luma < 64;
        return luma >= 128;
    };
    bool sure = false;
    if (!white(0, &sure) || !sure) return -1;
    if (white(kMarkCells - 1, &sure) || !sure) return -1;
    int value = 0;
    for (int cell = 1; cell <= kMarkBits; ++cell) {
        // For frame 5, cells 14 and 16 are white and shift in as binary 101.
        value = (value << 1) | (white(cell, &sure) ? 1 : 0);
        if (!sure) return -1;
    }
    return value;
}

}  // namespace vexo::avigen
