#!/usr/bin/env python3
"""Draws the preset set dialogs' tool-bar icons (bitmap 1292): five 32 x 32 cells of
32-bit pixels with alpha, in button order: the category chooser (a stack of cards),
the category options (three lines and a small arrow), Add (a plus), Replace (two
opposed arrows) and Delete (a cross).

    python3 scripts/make_preset_tool_art.py app/res/preset_tools.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 32
INK = (0x2E, 0x3B, 0x4E)
BLUE = (0x3A, 0x78, 0xC2)
GREEN = (0x2E, 0x9A, 0x4A)
RED = (0xC8, 0x36, 0x2E)
PAPER = (0xF4, 0xF1, 0xE8)


def rect(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1):
        for y in range(y0, y1):
            px[(x, y)] = colour


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1):
        px[(x, y0)] = colour
        px[(x, y1 - 1)] = colour
    for y in range(y0, y1):
        px[(x0, y)] = colour
        px[(x1 - 1, y)] = colour


def category():
    px = {}
    for k, colour in enumerate((BLUE, GREEN, INK)):
        x0, y0 = 5 + 3 * k, 6 + 4 * k
        rect(px, x0, y0, x0 + 18, y0 + 14, PAPER)
        frame(px, x0, y0, x0 + 18, y0 + 14, colour)
    return px


def options():
    px = {}
    for y in (9, 15, 21):
        rect(px, 6, y, 20, y + 3, INK)
    for i in range(5):
        rect(px, 21 + i, 14 + i, 31 - i, 15 + i, BLUE)
    return px


def add():
    px = {}
    rect(px, 14, 5, 18, 27, GREEN)
    rect(px, 5, 14, 27, 18, GREEN)
    return px


def replace():
    px = {}
    rect(px, 6, 10, 22, 13, BLUE)
    for i in range(6):
        rect(px, 22 + i, 6 + i, 23 + i, 17 - i, BLUE)
    rect(px, 10, 19, 26, 22, INK)
    for i in range(6):
        rect(px, 9 - i, 15 + i, 10 - i, 26 - i, INK)
    return px


def delete():
    px = {}
    for i in range(20):
        for t in range(-1, 2):
            px[(6 + i + t, 6 + i)] = RED
            px[(25 - i + t, 6 + i)] = RED
    return px


ICONS = [category, options, add, replace, delete]


def main(path):
    width, height = CELL * len(ICONS), CELL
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
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/preset_tools.bmp")
