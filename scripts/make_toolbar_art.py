#!/usr/bin/env python3
"""Draws the tool-bar strip (bitmap 1291): 16 x 16 icons side by side, 24 bits,
light grey 0xC0C0C0 standing for transparent. Our own simple shapes, drawn here.

    python3 scripts/make_toolbar_art.py app/res/toolbar.bmp
"""
import struct
import sys

SIZE = 16
MASK = (0xC0, 0xC0, 0xC0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BLUE = (40, 80, 200)
RED = (200, 40, 40)
GREEN = (40, 150, 60)
YELLOW = (230, 190, 40)
GREY = (110, 110, 110)


class Icon:
    def __init__(self):
        self.px = [[MASK] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, edge=BLACK):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_edge = x in (x0, x1) or y in (y0, y1)
                if on_edge and edge is not None:
                    self.set(x, y, edge)
                elif fill is not None:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if abs(d - r) < 0.6:
                    self.set(x, y, c)
                elif fill is not None and d < r:
                    self.set(x, y, fill)


def page(i, x=3, y=1, w=10, h=14):
    i.rect(x, y, x + w - 1, y + h - 1, WHITE)
    for k in range(3):
        i.line(x + 2, y + 4 + 3 * k, x + w - 3, y + 4 + 3 * k, GREY)


def new_doc():
    i = Icon()
    page(i)
    i.line(11, 1, 15, 5, YELLOW)
    i.line(15, 1, 11, 5, YELLOW)
    return i


def open_folder():
    i = Icon()
    i.rect(1, 4, 7, 6, YELLOW)
    i.rect(1, 6, 14, 13, YELLOW)
    return i


def save():
    i = Icon()
    i.rect(1, 1, 14, 14, BLUE)
    i.rect(4, 1, 11, 6, WHITE)
    i.rect(4, 9, 11, 14, GREY)
    return i


def arrow(left):
    i = Icon()
    sign = 1 if left else -1  # the tip is drawn at the start of the shaft
    cx = 8
    i.line(cx - 5 * sign, 8, cx + 5 * sign, 8, GREEN)
    i.line(cx - 5 * sign, 7, cx + 5 * sign, 7, GREEN)
    for k in range(5):
        i.line(cx - 5 * sign + k * sign, 7 - k, cx - 5 * sign + k * sign, 8 + k, GREEN)
    return i


def cut():
    i = Icon()
    i.line(4, 1, 10, 10, BLACK)
    i.line(11, 1, 5, 10, BLACK)
    i.circle(4, 12, 2, RED)
    i.circle(11, 12, 2, RED)
    return i


def copy():
    i = Icon()
    page(i, 1, 1, 9, 11)
    page(i, 6, 4, 9, 11)
    return i


def paste():
    i = Icon()
    i.rect(2, 2, 12, 14, YELLOW)
    i.rect(5, 1, 9, 3, GREY)
    page(i, 7, 6, 8, 9)
    return i


def zoom(plus):
    i = Icon()
    i.circle(6, 6, 4.5, BLACK, WHITE)
    i.line(9, 9, 14, 14, BLACK)
    i.line(10, 9, 15, 14, BLACK)
    i.line(4, 6, 8, 6, BLUE)
    if plus:
        i.line(6, 4, 6, 8, BLUE)
    return i


def brush():
    i = Icon()
    i.line(13, 2, 6, 9, GREY)
    i.line(14, 3, 7, 10, GREY)
    i.rect(2, 10, 6, 14, RED)
    return i


def text():
    i = Icon()
    i.rect(3, 2, 12, 3, BLACK, BLACK)
    i.rect(7, 2, 8, 13, BLACK, BLACK)
    return i


def select():
    i = Icon()
    for k in range(1, 15):
        c = BLACK if (k // 2) % 2 == 0 else WHITE
        for x, y in ((k, 1), (k, 14), (1, k), (14, k)):
            i.set(x, y, c)
    return i


ICONS = [new_doc, open_folder, save, lambda: arrow(True), lambda: arrow(False), cut, copy, paste,
         lambda: zoom(True), lambda: zoom(False), brush, text, select]


def bmp(icons):
    width = SIZE * len(icons)
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for icon in icons:
            for r, g, b in icon.px[y]:
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(bmp([make() for make in ICONS]))
