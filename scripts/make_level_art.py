#!/usr/bin/env python3
"""Draws the level sliders' handle strip (bitmap 48800): two 12 x 16 cells, a
handle pointing up (a triangle over a small box) on magenta, which the slider
takes as transparent: 0 normal (grey body, dark outline), 1 hot (blue body).

    python3 scripts/make_level_art.py app/res/level_handles.bmp
"""
import sys
from bmp_file import write_bmp

W, H = 12, 16
KEY = (255, 0, 255)
OUTLINE = (48, 48, 48)
BODIES = [(208, 208, 208), (90, 160, 240)]


def inside(x, y):
    # The tip at the top centre, widening to the full width at row 6; a box below.
    if y < 6:
        half = (y * 6) // 6 + 0.5
        return abs(x + 0.5 - W / 2) <= half
    return 0 <= x < W and y < H


def edge(x, y):
    if not inside(x, y):
        return False
    return any(not inside(x + dx, y + dy) or not (0 <= x + dx < W and 0 <= y + dy < H)
               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def main(path):
    width, height = W * len(BODIES), H
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for body in BODIES:
            for x in range(W):
                c = OUTLINE if edge(x, y) else body if inside(x, y) else KEY
                row += bytes((c[2], c[1], c[0]))
        while len(row) % 4:
            row += b"\x00"
        rows.append(bytes(row))
    data = b"".join(rows)
    write_bmp(path, width, height, 24, data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/level_handles.bmp")
