#!/usr/bin/env python3
"""Draws the category chooser's kind icons (bitmap 164): two 16 x 16 cells of
32-bit pixels with alpha, 0 a user category (a warm folder with a figure on it),
1 a default category (a grey-blue folder with a small lock).

    python3 scripts/make_category_art.py app/res/category_icons.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 16
COUNT = 2


def folder(body, edge):
    """The folder: a tab on the top left, then the body; pixel -> colour."""
    px = {}
    for x in range(1, 7):
        for y in range(2, 5):
            px[(x, y)] = body
    for x in range(1, 15):
        for y in range(4, 14):
            px[(x, y)] = body
    for x in range(1, 15):
        px[(x, 4)] = edge
        px[(x, 13)] = edge
    for y in range(4, 14):
        px[(1, y)] = edge
        px[(14, y)] = edge
    for x in range(1, 7):
        px[(x, 2)] = edge
    px[(1, 3)] = edge
    px[(6, 3)] = edge
    return px


def user_icon():
    px = folder((0xF2, 0xB1, 0x3C), (0x9A, 0x62, 0x0E))
    ink = (0x5A, 0x3A, 0x08)
    # A head and shoulders.
    for x, y in ((7, 6), (8, 6), (7, 7), (8, 7)):
        px[(x, y)] = ink
    for x in range(5, 11):
        px[(x, 10)] = ink
        px[(x, 11)] = ink
    for x in range(6, 10):
        px[(x, 9)] = ink
    return px


def default_icon():
    px = folder((0x9C, 0xB4, 0xCC), (0x3E, 0x5A, 0x78))
    ink = (0x26, 0x36, 0x48)
    # A lock: the shackle, then the body.
    for x in (7, 10):
        for y in (6, 7, 8):
            px[(x, y)] = ink
    px[(8, 6)] = ink
    px[(9, 6)] = ink
    for x in range(6, 12):
        for y in range(9, 13):
            px[(x, y)] = ink
    px[(8, 10)] = (0x9C, 0xB4, 0xCC)
    px[(9, 10)] = (0x9C, 0xB4, 0xCC)
    return px


ICONS = [user_icon, default_icon]


def main(path):
    width, height = CELL * COUNT, CELL
    cells = [make() for make in ICONS]
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for px in cells:
            for x in range(CELL):
                if (x, y) in px:
                    r, g, b = px[(x, y)]
                    row += bytes((b, g, r, 0xFF))
                else:
                    row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_bmp(path, width, height, 32, b"".join(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/category_icons.bmp")
