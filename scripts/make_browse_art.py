#!/usr/bin/env python3
"""Draws the file browser's tab icons (bitmap 187): a folder for the Folder tab and a
star for the Favorite tab, 16 x 16 cells side by side. Opaque colours over clear
pixels (alpha 0 or 255 only, so premultiplying changes nothing). 32 bits, rows
bottom-up.

    python3 scripts/make_browse_art.py app/res
"""
import os
import sys
from bmp_file import write_bmp

N = 16
CLEAR = (0, 0, 0, 0)
EDGE = (120, 84, 20, 255)
PAPER = (236, 190, 84, 255)
FLAP = (248, 214, 120, 255)
STAR_EDGE = (150, 96, 0, 255)
STAR = (255, 204, 32, 255)


def folder():
    cell = [[CLEAR] * N for _ in range(N)]
    for y in range(3, 14):
        for x in range(1, 15):
            tab = y < 5 and x > 6
            if tab:
                continue
            edge = x in (1, 14) or y == 13 or (y == 3 and x <= 6) or (y == 5 and x > 6)
            cell[y][x] = EDGE if edge else (FLAP if y < 7 else PAPER)
    return cell


def inside_star(px, py):
    """Even-odd test of the point against a five-pointed star centred in the cell."""
    import math
    cx, cy, outer, inner = 7.5, 8.0, 7.4, 3.0
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def star():
    cell = [[CLEAR] * N for _ in range(N)]
    filled = [[inside_star(x + 0.5, y + 0.5) for x in range(N)] for y in range(N)]
    for y in range(N):
        for x in range(N):
            if not filled[y][x]:
                continue
            border = any(not (0 <= x + dx < N and 0 <= y + dy < N and filled[y + dy][x + dx])
                         for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            cell[y][x] = STAR_EDGE if border else STAR
    return cell


def main(folder_path):
    cells = [folder(), star()]
    rows = bytearray()
    for y in reversed(range(N)):
        for cell in cells:
            for x in range(N):
                r, g, b, a = cell[y][x]
                rows += bytes((b, g, r, a))
    write_bmp(os.path.join(folder_path, "browse_tabs.bmp"), N * len(cells), N, 32, rows)


if __name__ == "__main__":
    main(sys.argv[1])
