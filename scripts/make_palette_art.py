#!/usr/bin/env python3
"""Draws the palette panel's pictures, 32 bits with alpha, rows bottom-up:
the default-colours picture for light skins (bitmap 3030: a black square over a
white one, dark outlines) and for dark skins (bitmap 1284: the same with light
outlines), 16 x 16; the swap picture (bitmap 1283: a bent arrow with a head at
each end), 16 x 16; and the quick-mask picture (bitmap 1293: a grey sheet with a
round hole, the mask a quick-mask paints), 20 x 20.

    python3 scripts/make_palette_art.py app/res
"""
import os
import sys
from bmp_file import write_bmp

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
DARK = (40, 40, 40, 255)
LIGHT = (220, 220, 220, 255)
MASK = (150, 150, 150, 255)


def blank(n):
    return [[CLEAR] * n for _ in range(n)]


def block(cell, x0, y0, x1, y1, color):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cell[y][x] = color


def box(cell, x0, y0, x1, y1, color):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                cell[y][x] = color


def default_colors(outline):
    cell = blank(16)
    # The background's white square behind, lower right.
    block(cell, 5, 5, 14, 14, WHITE)
    box(cell, 5, 5, 14, 14, outline)
    # The foreground's black square in front, upper left.
    block(cell, 1, 1, 9, 9, BLACK)
    box(cell, 1, 1, 9, 9, outline)
    return cell


def swap(ink):
    cell = blank(16)
    # A quarter bend from the upper left round to the lower right, two pixels thick.
    for x in range(4, 13):
        cell[3][x] = ink
        cell[4][x] = ink
    for y in range(3, 12):
        cell[y][11] = ink
        cell[y][12] = ink
    # A head pointing left at the start and one pointing down at the end.
    for i in range(4):
        for y in range(3 - i, 5 + i):
            cell[y][2 + i] = ink
        for x in range(11 - i, 13 + i):
            cell[13 - i][x] = ink
    return cell


def quick_mask():
    n = 20
    cell = blank(n)
    block(cell, 1, 2, 18, 17, MASK)
    box(cell, 1, 2, 18, 17, DARK)
    # The round hole: what the mask leaves clear.
    cx, cy, r = 9.5, 9.5, 5.2
    for y in range(n):
        for x in range(n):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1:
                cell[y][x] = WHITE
            elif d <= r:
                cell[y][x] = DARK
    return cell


def bgra_rows(cell):
    out = bytearray()
    for row in reversed(cell):
        for r, g, b, a in row:
            out += bytes((b, g, r, a))
    return bytes(out)


def write(folder, name, cell):
    n = len(cell)
    write_bmp(os.path.join(folder, name), n, n, 32, bgra_rows(cell))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "app/res"
    write(folder, "palette_default_light.bmp", default_colors(DARK))
    write(folder, "palette_default_dark.bmp", default_colors(LIGHT))
    write(folder, "palette_swap.bmp", swap(DARK))
    write(folder, "quick_mask.bmp", quick_mask())


if __name__ == "__main__":
    main()
