#!/usr/bin/env python3
"""Draws the paragraph page's alignment strip (bitmap 1301): four 16 x 16 cells,
text lines aligned left, centred, right and to both sides, dark on the button face.

    python3 scripts/make_align_art.py app/res/paragraph_align.bmp
"""
import sys
from bmp_file import write_bmp

CELL = 16
INK = b"\x30\x30\x30"
FACE = b"\xf0\xf0\xf0"
# Lengths of the five lines (of 12 at most), top to bottom.
LINES = [12, 8, 12, 6, 10]


def cell(kind):
    ink = set()
    for i, length in enumerate(LINES):
        y = 3 + i * 2
        if kind == 3:
            length = 12 if i < len(LINES) - 1 else LINES[-1]
        if kind in (0, 3):
            x0 = 2
        elif kind == 1:
            x0 = 2 + (12 - length) // 2
        else:
            x0 = 14 - length
        for x in range(x0, x0 + length):
            ink.add((x, y))
    return ink


def main(path):
    cells = [cell(k) for k in range(4)]
    rows = []
    for y in reversed(range(CELL)):
        row = bytearray()
        for ink in cells:
            for x in range(CELL):
                row += INK if (x, y) in ink else FACE
        while len(row) % 4:
            row += b"\x00"
        rows.append(bytes(row))
    write_bmp(path, CELL * 4, CELL, 24, b"".join(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/paragraph_align.bmp")
