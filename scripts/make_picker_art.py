#!/usr/bin/env python3
"""Draws the image picker's source icons (bitmap 1279): two 20 x 20 cells of 32-bit
pixels with alpha, 0 Files (a folder with a picture on it), 1 Clips (a sheet with a
star and a paper clip).

    python3 scripts/make_picker_art.py app/res/picker_sources.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 20


def files_icon():
    px = {}
    body, edge = (0xF2, 0xB1, 0x3C), (0x9A, 0x62, 0x0E)
    for x in range(2, 9):
        for y in range(3, 6):
            px[(x, y)] = body
    for x in range(2, 18):
        for y in range(5, 17):
            px[(x, y)] = body
    for x in range(2, 18):
        px[(x, 5)] = edge
        px[(x, 16)] = edge
    for y in range(3, 17):
        px[(2, y)] = edge
        px[(17, y)] = edge
    for x in range(2, 9):
        px[(x, 3)] = edge
    # A small landscape: sky and a hill.
    for x in range(6, 14):
        for y in range(8, 14):
            px[(x, y)] = (0x8C, 0xC8, 0xF0)
    for x in range(6, 14):
        for y in range(11 + abs(x - 10) // 2, 14):
            px[(x, y)] = (0x3C, 0x9A, 0x3C)
    return px


def clips_icon():
    px = {}
    sheet, edge = (0xF4, 0xF4, 0xF4), (0x5A, 0x64, 0x70)
    for x in range(4, 16):
        for y in range(2, 18):
            px[(x, y)] = edge if x in (4, 15) or y in (2, 17) else sheet
    star = (0xE0, 0x50, 0x40)
    for y in range(6, 15):
        half = (y - 6) // 2 if y < 11 else 4 - (y - 11)
        for x in range(10 - half - 1, 10 + half + 1):
            px[(x, y)] = star
    for x in range(6, 14):
        px[(x, 10)] = star
    clip = (0x70, 0x78, 0x84)
    for y in range(1, 8):
        px[(12, y)] = clip
        px[(14, y)] = clip
    px[(13, 1)] = clip
    return px


ICONS = [files_icon, clips_icon]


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
                    row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    write_bmp(path, width, height, 32, b"".join(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/picker_sources.bmp")
