#!/usr/bin/env python3
"""Draws the start-up picture (bitmap 1299): 460 x 240, 24 bits, rows bottom-up.
A dark gradation, three overlapping colour discs (the three channels), the
program's name in a blocky 5 x 7 letter set above, and a pale plate on the right
that the program writes its version on in dark grey from (335, 110), 20 pixels
high: the plate leaves room for "ver. 10.10" inside the picture.

    python3 scripts/make_splash_art.py app/res/splash.bmp
"""
import sys
from bmp_file import write_bmp

WIDTH, HEIGHT = 460, 240
# The version plate: the program's text starts at (335, 110) and is 20 pixels high.
PLATE = (325, 102, 452, 138)

LETTERS = {
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    ' ': ["00000"] * 7,
}


def text_mask(text, scale):
    """Set of (x, y) pixels of the text, origin at its top-left corner."""
    pixels = set()
    x0 = 0
    for ch in text:
        rows = LETTERS[ch]
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit == '1':
                    for sy in range(scale):
                        for sx in range(scale):
                            pixels.add((x0 + rx * scale + sx, ry * scale + sy))
        x0 += 6 * scale
    return pixels, x0 - scale


def coverage(x, y, cx, cy, r):
    # 4 x 4 samples of a disc, for a soft edge.
    inside = 0
    for sy in range(4):
        for sx in range(4):
            dx = x + (sx + 0.5) / 4 - cx
            dy = y + (sy + 0.5) / 4 - cy
            inside += dx * dx + dy * dy <= r * r
    return inside / 16


def main(path):
    name, name_width = text_mask("MORLAVEN", 4)
    pro, pro_width = text_mask("PRO", 3)
    name_at = (170, 30)
    pro_at = (170 + name_width - pro_width, 68)
    discs = [((70, 100), (255, 80, 80)), ((108, 100), (80, 220, 120)), ((89, 134), (90, 140, 255))]
    rows = bytearray()
    for y in reversed(range(HEIGHT)):
        for x in range(WIDTH):
            t = y / (HEIGHT - 1)
            r, g, b = 18 + 10 * t, 28 + 14 * t, 48 + 30 * t
            for (cx, cy), (dr, dg, db) in discs:
                c = coverage(x, y, cx, cy, 36) * 0.55
                if c:
                    # Additive light, as channels mix.
                    r, g, b = r + dr * c, g + dg * c, b + db * c
            if (x - name_at[0], y - name_at[1]) in name:
                r, g, b = 240, 240, 245
            if (x - pro_at[0], y - pro_at[1]) in pro:
                r, g, b = 120, 200, 255
            if y == 160 and 170 <= x < 170 + name_width:
                r, g, b = 90, 110, 140
            left, top, right, bottom = PLATE
            if left <= x < right and top <= y < bottom:
                edge = x in (left, right - 1) or y in (top, bottom - 1)
                r, g, b = (150, 170, 200) if edge else (228, 233, 242)
            rows += bytes((min(255, int(b)), min(255, int(g)), min(255, int(r))))
    write_bmp(path, WIDTH, HEIGHT, 24, rows)


if __name__ == "__main__":
    main(sys.argv[1])
