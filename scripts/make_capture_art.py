#!/usr/bin/env python3
"""Draws the capture panel's button strip (bitmap 4055): fourteen 32 x 32 cells, 32-bit
with alpha. Cell 0 capture (a lens), 1 box (a dashed frame), 2 cancel (a cross),
3 window (a window with a title bar), 4 full screen (a monitor), 6 open folder (a
folder), 13 frozen rectangle (a frame over a grey still); the others stay blank.

    python3 scripts/make_capture_art.py app/res/capture_buttons.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 32
COUNT = 14
INK = (40, 48, 64, 255)
BLUE = (246, 173, 107, 255)   # stored B, G, R, A
RED = (40, 40, 220, 255)
GREY = (200, 200, 200, 255)
YELLOW = (60, 200, 240, 255)


def rect(s, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            s[(x, y)] = c


def frame(s, x0, y0, x1, y1, c, dashed=False):
    for x in range(x0, x1 + 1):
        if not dashed or (x // 3) % 2 == 0:
            s[(x, y0)] = c
            s[(x, y1)] = c
    for y in range(y0, y1 + 1):
        if not dashed or (y // 3) % 2 == 0:
            s[(x0, y)] = c
            s[(x1, y)] = c


def cells():
    out = [dict() for _ in range(COUNT)]
    c = out[0]  # lens
    for y in range(CELL):
        for x in range(CELL):
            d = (x - 13) ** 2 + (y - 13) ** 2
            if 64 <= d <= 100:
                c[(x, y)] = INK
    for i in range(8):
        rect(c, 19 + i, 19 + i, 21 + i, 21 + i, INK)
    frame(out[1], 4, 6, 27, 25, BLUE, dashed=True)
    frame(out[1], 5, 7, 26, 24, BLUE, dashed=True)
    for i in range(18):  # cross
        rect(out[2], 7 + i, 7 + i, 8 + i, 8 + i, RED)
        rect(out[2], 24 - i, 7 + i, 25 - i, 8 + i, RED)
    frame(out[3], 4, 6, 27, 25, INK)
    rect(out[3], 4, 6, 27, 10, BLUE)
    frame(out[4], 3, 5, 28, 22, INK)
    rect(out[4], 5, 7, 26, 20, BLUE)
    rect(out[4], 13, 23, 18, 25, INK)
    rect(out[4], 9, 26, 22, 27, INK)
    rect(out[6], 4, 8, 13, 11, YELLOW)
    rect(out[6], 4, 11, 27, 25, YELLOW)
    frame(out[6], 4, 11, 27, 25, INK)
    rect(out[13], 3, 5, 28, 26, GREY)
    frame(out[13], 9, 10, 22, 21, RED)
    frame(out[13], 10, 11, 21, 20, RED)
    return out


def main(path):
    strip = cells()
    width = CELL * COUNT
    rows = []
    for y in range(CELL - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            row += bytes(strip[x // CELL].get((x % CELL, y), (0, 0, 0, 0)))
        rows.append(bytes(row))
    write_bmp(path, width, CELL, 32, b"".join(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/capture_buttons.bmp")
