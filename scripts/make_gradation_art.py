#!/usr/bin/env python3
"""Draws the gradation fill type icons (bitmap 1288): four 16 x 16 cells, a ramp
from dark to light inside a one-pixel dark frame: 0 linear (left to right),
1 radial (from the centre), 2 rectangle (from the centre, square rings), 3 angle
(around the centre).

    python3 scripts/make_gradation_art.py app/res/gradation_types.bmp
"""
import math
import sys
from bmp_file import write_bmp

CELL = 16
COUNT = 4
DARK, LIGHT = 0x30, 0xF0


def ramp(t):
    t = max(0.0, min(1.0, t))
    return int(round(DARK + (LIGHT - DARK) * t))


def shade(kind, x, y):
    cx = cy = 7.5
    if kind == 0:
        return ramp((x - 1) / 13.0)
    if kind == 1:
        return ramp(math.hypot(x - cx, y - cy) / 7.5)
    if kind == 2:
        return ramp(max(abs(x - cx), abs(y - cy)) / 6.5)
    return ramp((math.atan2(y - cy, x - cx) + math.pi) / (2 * math.pi))


def main(path):
    width, height = CELL * COUNT, CELL
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for n in range(COUNT):
            for x in range(CELL):
                if x == 0 or y == 0 or x == CELL - 1 or y == CELL - 1:
                    v = DARK
                else:
                    v = shade(n, x, y)
                row += bytes((v, v, v))
        while len(row) % 4:
            row += b"\x00"
        rows.append(bytes(row))
    data = b"".join(rows)
    write_bmp(path, width, height, 24, data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/gradation_types.bmp")
