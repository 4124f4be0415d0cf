#!/usr/bin/env python3
"""Writes the control's toolbox picture: a 16x15 24-bit bitmap of a play
triangle on a dark screen, the size a form designer's toolbox shows."""
import struct
import sys

WIDTH, HEIGHT = 16, 15
SCREEN = (0x30, 0x30, 0x30)
FRAME = (0x80, 0x80, 0x80)
PLAY = (0x20, 0xC0, 0x40)


def pixel(x, y):
    if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
        return FRAME
    # A triangle pointing right, its tip at the middle row.
    middle = HEIGHT // 2
    if 5 <= x <= 11 and abs(y - middle) <= (11 - x) * middle // 6:
        return PLAY
    return SCREEN


def main(path):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up, as bitmaps store it
        row = b"".join(bytes((b, g, r)) for (r, g, b) in (pixel(x, y) for x in range(WIDTH)))
        rows.append(row + b"\0" * (row_size - len(row)))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
