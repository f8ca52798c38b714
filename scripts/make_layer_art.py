#!/usr/bin/env python3
"""Draws the layer tree's icon strips: the type icons (bitmap 1289: plus box, minus
box, group, image, stock shape, text, path, background) and the state icons
(bitmap 1290: empty, check mark, outlined lock, filled grey lock), 16 x 16 cells,
and the name-style strip (bitmap 102: bold, italic, underline, strike, 16 x 16).
Black pixels with alpha; the tree tints them to its text colour. 32 bits, rows
bottom-up. Each icon is a list of shapes drawn in order, later ones over earlier.

    python3 scripts/make_layer_art.py app/res
"""
import os
import sys
from bmp_file import write_bmp

N = 16
INK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
SHADE = (0, 0, 0, 110)


def blank():
    return [[(0, 0, 0, 0)] * N for _ in range(N)]


def put(cell, x, y, color=INK):
    if 0 <= x < N and 0 <= y < N:
        cell[y][x] = color


def box(cell, x0, y0, x1, y1, color=INK):
    """The outline of a rectangle, both corners included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                put(cell, x, y, color)


def block(cell, x0, y0, x1, y1, color=INK):
    """A filled rectangle, both corners included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(cell, x, y, color)


def lines(cell, *points, color=INK):
    """Straight lines from each point to the next."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            put(cell, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)


def disc(cell, cx, cy, radius_squared, color=INK):
    for y in range(N):
        for x in range(N):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius_squared:
                put(cell, x, y, color)


def icon(*shapes):
    """A cell with the shapes drawn in order: (routine, arguments...)."""
    cell = blank()
    for routine, *args in shapes:
        routine(cell, *args)
    return cell


def lock(color, filled):
    body = (block if filled else box, 3, 7, 12, 13, color)
    shackle = (box, 5, 2, 10, 7, color)
    keyhole = [] if filled else [(put, 7, 10), (put, 8, 10)]
    return icon(body, shackle, *keyhole)


PLUS_BOX = icon((box, 3, 3, 11, 11), (lines, (5, 7), (9, 7)), (lines, (7, 5), (7, 9)))
MINUS_BOX = icon((box, 3, 3, 11, 11), (lines, (5, 7), (9, 7)))
GROUP = icon((box, 1, 4, 14, 13), (box, 1, 2, 6, 4))
IMAGE = icon((box, 1, 2, 14, 13), (lines, (2, 12), (6, 7), (9, 10), (11, 8), (13, 12)), (block, 10, 4, 11, 5))
SHAPE = icon((disc, 7.5, 7.5, 36))
TEXT = icon((lines, (2, 2), (13, 2)), (lines, (2, 3), (13, 3)), (lines, (7, 2), (7, 13)), (lines, (8, 2), (8, 13)),
            (lines, (5, 13), (10, 13)))
PATH = icon((lines, (2, 13), (6, 4), (10, 11), (13, 2)), (block, 1, 12, 3, 14), (block, 12, 1, 14, 3))
BACKGROUND = icon((block, 1, 2, 14, 13, SHADE), (box, 1, 2, 14, 13))
CHECK = icon((lines, (3, 8), (6, 11), (12, 4)), (lines, (3, 9), (6, 12), (12, 5)))
BOLD = icon((box, 4, 2, 10, 7), (box, 4, 7, 11, 13), (lines, (5, 2), (5, 13)))
ITALIC = icon((lines, (9, 2), (6, 13)), (lines, (10, 2), (7, 13)), (lines, (7, 2), (12, 2)), (lines, (4, 13), (9, 13)))
UNDERLINE = icon((lines, (4, 2), (4, 10), (11, 10), (11, 2)), (lines, (3, 13), (12, 13)))
STRIKE = icon((lines, (4, 3), (11, 3)), (lines, (2, 8), (13, 8)), (lines, (4, 13), (11, 13)))


def write(path, cells):
    width = N * len(cells)
    rows = bytearray()
    for y in reversed(range(N)):
        for cell in cells:
            for x in range(N):
                r, g, b, a = cell[y][x]
                rows += bytes((b, g, r, a))
    write_bmp(path, width, N, 32, rows)


def main(folder):
    write(os.path.join(folder, "layer_types.bmp"),
          [PLUS_BOX, MINUS_BOX, GROUP, IMAGE, SHAPE, TEXT, PATH, BACKGROUND])
    write(os.path.join(folder, "layer_states.bmp"), [blank(), CHECK, lock(INK, False), lock(GREY, True)])
    write(os.path.join(folder, "name_styles.bmp"), [BOLD, ITALIC, UNDERLINE, STRIKE])


if __name__ == "__main__":
    main(sys.argv[1])
