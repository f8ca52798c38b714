#!/usr/bin/env python3
"""Draws the region pages' button strip (bitmap 2137): thirteen 16 x 16 cells,
dark strokes on the button face colour. Cells 0-3 the combining modes (new, add,
subtract, intersect: two squares, the kept part filled), 5 border (a ring), 6
expand (a square with outward arrows), 7 contract (inward arrows), 8 soften (a
dotted disc); the other cells stay blank.

    python3 scripts/make_region_art.py app/res/region_buttons.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 16
COUNT = 13
INK = b"\x30\x30\x30"
FILL = b"\xc0\x80\x40"
FACE = b"\xf0\xf0\xf0"


def square(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def outline(x0, y0, x1, y1):
    s = set()
    for x in range(x0, x1 + 1):
        s |= {(x, y0), (x, y1)}
    for y in range(y0, y1 + 1):
        s |= {(x0, y), (x1, y)}
    return s


A = (1, 1, 9, 9)
B = (6, 6, 14, 14)


def mode(kind):
    a, b = square(*A), square(*B)
    if kind == 0:
        filled = b
        ink = outline(*B)
    elif kind == 1:
        filled = a | b
        ink = outline(*A) | outline(*B)
    elif kind == 2:
        filled = a - b
        ink = outline(*A) | outline(*B)
    else:
        filled = a & b
        ink = outline(*A) | outline(*B)
    return ink, filled


def ring():
    return outline(2, 2, 13, 13) | outline(5, 5, 10, 10), square(3, 3, 12, 12) - square(5, 5, 10, 10)


def arrows(outward):
    ink = outline(5, 5, 10, 10)
    for i in range(0, 4):
        if outward:
            ink |= {(4 - i, 4 - i), (11 + i, 4 - i), (4 - i, 11 + i), (11 + i, 11 + i)}
        else:
            ink |= {(1 + i, 1 + i), (14 - i, 1 + i), (1 + i, 14 - i), (14 - i, 14 - i)}
    tips = [(1, 1), (14, 1), (1, 14), (14, 14)] if outward else [(4, 4), (11, 4), (4, 11), (11, 11)]
    for x, y in tips:
        dx = 1 if x < 8 else -1
        dy = 1 if y < 8 else -1
        if not outward:
            dx, dy = -dx, -dy
        ink |= {(x + dx, y), (x, y + dy)}
    return ink, square(6, 6, 9, 9)


def soft():
    ink, filled = set(), set()
    for x in range(CELL):
        for y in range(CELL):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d < 16:
                filled.add((x, y))
            elif d < 42 and (x + y) % 2 == 0:
                ink.add((x, y))
    return ink, filled


def cell(n):
    if n < 4:
        return mode(n)
    if n == 5:
        return ring()
    if n == 6:
        return arrows(True)
    if n == 7:
        return arrows(False)
    if n == 8:
        return soft()
    return set(), set()


def main(path):
    width, height = CELL * COUNT, CELL
    cells = [cell(n) for n in range(COUNT)]
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for ink, filled in cells:
            for x in range(CELL):
                row += INK if (x, y) in ink else FILL if (x, y) in filled else FACE
        while len(row) % 4:
            row += b"\x00"
        rows.append(bytes(row))
    data = b"".join(rows)
    write_bmp(path, width, height, 24, data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/region_buttons.bmp")
