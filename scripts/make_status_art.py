#!/usr/bin/env python3
"""Draws the status readouts' icon strip (bitmap 104): six 16 x 16 cells, dark
strokes on white (the strip is tinted to the skin's text colour when loaded):
0 picture size (a frame with a corner arrow), 1 pointer position (a cross
hair), 2 selection (a dotted rectangle), 3 object (a square with handles),
4 file index (stacked pages), 5 progress (an hourglass).

    python3 scripts/make_status_art.py app/res/status_icons.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 16
COUNT = 6


def size_icon(px):
    for i in range(2, 14):
        px.add((i, 2)); px.add((2, i))
    for i in range(6, 14):
        px.add((i, 13)); px.add((13, i))
    for i in range(5, 12):
        px.add((i, i))
    px.update({(10, 11), (11, 10), (9, 11), (11, 9)})


def position_icon(px):
    for i in range(1, 15):
        if abs(i - 8) > 1:
            px.add((i, 8)); px.add((8, i))
    px.add((8, 8))


def selection_icon(px):
    for i in range(2, 14):
        if i % 2 == 0:
            px.update({(i, 3), (i, 12), (2, i), (13, i)})


def object_icon(px):
    for i in range(3, 13):
        px.update({(i, 3), (i, 12), (3, i), (12, i)})
    for x, y in ((2, 2), (12, 2), (2, 12), (12, 12)):
        px.update({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)})


def index_icon(px):
    for off in (0, 3):
        for i in range(2 + off, 10 + off):
            px.update({(i, 2 + off), (i, 11 + off)})
        for i in range(2 + off, 12 + off):
            px.update({(2 + off, i), (9 + off, i)})


def progress_icon(px):
    for i in range(3, 13):
        px.update({(i, 2), (i, 13)})
    for i in range(0, 5):
        px.update({(4 + i, 3 + i), (11 - i, 3 + i), (4 + i, 12 - i), (11 - i, 12 - i)})


ICONS = [size_icon, position_icon, selection_icon, object_icon, index_icon, progress_icon]


def main(path):
    width, height = CELL * COUNT, CELL
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for n in range(COUNT):
            px = set()
            ICONS[n](px)
            for x in range(CELL):
                row += b"\x30\x30\x30" if (x, y) in px else b"\xff\xff\xff"
        while len(row) % 4:
            row += b"\x00"
        rows.append(bytes(row))
    data = b"".join(rows)
    write_bmp(path, width, height, 24, data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/status_icons.bmp")
