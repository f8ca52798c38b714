#!/usr/bin/env python3
"""Draws the layer tree's icon strips: the type icons (bitmap 1289: plus box, minus
box, group, image, stock shape, text, path, background) and the state icons
(bitmap 1290: empty, check mark, outlined lock, filled grey lock), 16 x 16 cells,
and the name-style strip (bitmap 102: bold, italic, underline, strike, 16 x 16).
Black pixels with alpha; the tree tints them to its text colour. 32 bits, rows
bottom-up.

    python3 scripts/make_layer_art.py app/res
"""
import os
import struct
import sys

N = 16


def blank():
    return [[(0, 0, 0, 0)] * N for _ in range(N)]


def put(cell, x, y, color=(0, 0, 0, 255)):
    if 0 <= x < N and 0 <= y < N:
        cell[y][x] = color


def rect(cell, x0, y0, x1, y1, fill=False, color=(0, 0, 0, 255)):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                put(cell, x, y, color)


def line(cell, x0, y0, x1, y1, color=(0, 0, 0, 255)):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(cell, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)


def plus_box(minus):
    c = blank()
    rect(c, 3, 3, 11, 11)
    line(c, 5, 7, 9, 7)
    if not minus:
        line(c, 7, 5, 7, 9)
    return c


def group():
    c = blank()
    rect(c, 1, 4, 14, 13)
    rect(c, 1, 2, 6, 4)
    return c


def image():
    c = blank()
    rect(c, 1, 2, 14, 13)
    line(c, 2, 12, 6, 7)
    line(c, 6, 7, 9, 10)
    line(c, 9, 10, 11, 8)
    line(c, 11, 8, 13, 12)
    rect(c, 10, 4, 11, 5, True)
    return c


def shape():
    c = blank()
    for y in range(N):
        for x in range(N):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 36:
                put(c, x, y)
    return c


def text():
    c = blank()
    line(c, 2, 2, 13, 2)
    line(c, 2, 3, 13, 3)
    line(c, 7, 2, 7, 13)
    line(c, 8, 2, 8, 13)
    line(c, 5, 13, 10, 13)
    return c


def path():
    c = blank()
    line(c, 2, 13, 6, 4)
    line(c, 6, 4, 10, 11)
    line(c, 10, 11, 13, 2)
    for x, y in ((2, 13), (13, 2)):
        rect(c, x - 1, y - 1, x + 1, y + 1, True)
    return c


def background():
    c = blank()
    rect(c, 1, 2, 14, 13, True, (0, 0, 0, 110))
    rect(c, 1, 2, 14, 13)
    return c


def check():
    c = blank()
    line(c, 3, 8, 6, 11)
    line(c, 3, 9, 6, 12)
    line(c, 6, 11, 12, 4)
    line(c, 6, 12, 12, 5)
    return c


def lock(filled):
    c = blank()
    body = (128, 128, 128, 255) if filled else (0, 0, 0, 255)
    rect(c, 3, 7, 12, 13, filled, body)
    rect(c, 5, 2, 10, 7, False, body)
    if not filled:
        put(c, 7, 10)
        put(c, 8, 10)
    return c


def letter(kind):
    c = blank()
    if kind == "B":
        rect(c, 4, 2, 10, 7)
        rect(c, 4, 7, 11, 13)
        line(c, 5, 2, 5, 13)
    elif kind == "I":
        line(c, 9, 2, 6, 13)
        line(c, 10, 2, 7, 13)
        line(c, 7, 2, 12, 2)
        line(c, 4, 13, 9, 13)
    elif kind == "U":
        line(c, 4, 2, 4, 10)
        line(c, 11, 2, 11, 10)
        line(c, 4, 10, 11, 10)
        line(c, 3, 13, 12, 13)
    else:
        line(c, 4, 3, 11, 3)
        line(c, 2, 8, 13, 8)
        line(c, 4, 13, 11, 13)
    return c


def write(path, cells):
    width = N * len(cells)
    rows = bytearray()
    for y in reversed(range(N)):
        for cell in cells:
            for x in range(N):
                r, g, b, a = cell[y][x]
                rows += bytes((b, g, r, a))
    header = struct.pack("<IiiHHIIiiII", 40, width, N, 1, 32, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + rows)


def main(folder):
    write(os.path.join(folder, "layer_types.bmp"),
          [plus_box(False), plus_box(True), group(), image(), shape(), text(), path(), background()])
    write(os.path.join(folder, "layer_states.bmp"), [blank(), check(), lock(False), lock(True)])
    write(os.path.join(folder, "name_styles.bmp"), [letter(k) for k in "BIUS"])


if __name__ == "__main__":
    main(sys.argv[1])
