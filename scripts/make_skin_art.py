#!/usr/bin/env python3
"""Draws the skin picture (bitmap 133): a 10 x 10 black mark whose alpha is a
round dot with a soft edge, 32 bits with alpha, rows bottom-up. The slider thumbs
draw it after tinting it to the face's text colour.

    python3 scripts/make_skin_art.py app/res/skin_mark.bmp
"""
import sys
from bmp_file import write_bmp

SIZE = 10


def alpha(x, y):
    # Coverage of the pixel by a disc of radius 4 around the centre, 4 x 4 samples.
    inside = 0
    for sy in range(4):
        for sx in range(4):
            dx = x + (sx + 0.5) / 4 - SIZE / 2
            dy = y + (sy + 0.5) / 4 - SIZE / 2
            inside += dx * dx + dy * dy <= 16.0
    return inside * 255 // 16


def main(path):
    rows = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            rows += bytes((0, 0, 0, alpha(x, y)))
    write_bmp(path, SIZE, SIZE, 32, rows)


if __name__ == "__main__":
    main(sys.argv[1])
