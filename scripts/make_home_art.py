#!/usr/bin/env python3
"""Draws the home page's logo strip (bitmap 179): eight 32 x 32 pictures of the
program's emblem, three turned quadrilaterals, in 32-bit pixels with alpha."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp_file import write_bmp  # noqa: E402

SIDE = 32
QUADS = [
    ((1, -1), (1, -9), (9, -9), (9, -1)),
    ((-1, -1), (-9, -1), (-9, -13), (-1, -13)),
    ((-9, 1), (13, 1), (13, 9), (-9, 9)),
]
COLOURS = [(0x5C, 0xB8, 0x5C), (0xD8, 0xB4, 0x3C), (0x4C, 0x78, 0xD0)]


def inside(quad, x, y):
    sign = 0
    for i in range(4):
        (ax, ay), (bx, by) = quad[i], quad[(i + 1) % 4]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def picture(turn):
    theta = -math.pi / 4 + turn
    scale = SIDE / 26.0
    c, s = math.cos(theta), math.sin(theta)
    placed = [[(scale * (x * c - y * s) + SIDE / 2, scale * (x * s + y * c) + SIDE / 2) for x, y in q] for q in QUADS]
    rows = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            pixel = (0, 0, 0, 0)
            for quad, (r, g, b) in zip(placed, COLOURS):
                hits = sum(inside(quad, x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if hits:
                    a = hits * 255 // 16
                    pixel = (b, g, r, a)
            row.append(pixel)
        rows.append(row)
    return rows


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "res", "home_logo.bmp")
    pictures = [picture(i * math.pi / 16) for i in range(8)]
    data = bytearray()
    for y in reversed(range(SIDE)):
        for p in pictures:
            for b, g, r, a in p[y]:
                data += bytes((b, g, r, a))
    write_bmp(out, SIDE * 8, SIDE, 32, bytes(data))


if __name__ == "__main__":
    main()
