#!/usr/bin/env python3
"""Draws the tools' cursors (resources 1732-1739) as 32 x 32 cursor files with
a 1-bit mask: a black arrow with a white rim, hot spot at its tip, and a small
sign at the lower right that tells the drag kind; 1734 (close a shape) is a
cross with a circle, hot spot at the centre. Later tool cursors add their sign
to SIGNS, or a whole picture with its hot spot to PICTURES. The painting tools'
cursors (PAINT_SIGNS) are a cross hair with its hot spot in the middle and the
tool's sign at the lower right.

    python3 scripts/make_cursor_art.py app/res/cursors
"""
import os
import struct
import sys

SIZE = 32

# The arrow's outline rows (x from 0 to width) from the tip down.
ARROW = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 7, 7, 4, 4, 2]


def arrow(pixels):
    for y, width in enumerate(ARROW):
        for x in range(width + 1):
            pixels[(x, y)] = 'w'
    for y, width in enumerate(ARROW[:-1]):
        for x in range(1, width):
            if y >= 1 and x < width:
                pixels[(x, y)] = 'b'
    # The tail runs down and to the right.
    for y in range(12, 19):
        for x in range(4 + (y - 12) // 2, 7 + (y - 12) // 2):
            pixels[(x, y)] = 'w'
        pixels[(5 + (y - 12) // 2, y)] = 'b'


def box(pixels, x0, y0, x1, y1):
    for y in range(y0 - 1, y1 + 2):
        for x in range(x0 - 1, x1 + 2):
            if (x, y) not in pixels or pixels[(x, y)] != 'b':
                pixels[(x, y)] = 'w'
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                pixels[(x, y)] = 'b'


def line(pixels, points):
    for x, y in points:
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                pixels.setdefault((x + dx, y + dy), 'w')
    for x, y in points:
        pixels[(x, y)] = 'b'


def plus(pixels):
    line(pixels, [(20 + i, 22) for i in range(-3, 4)] + [(20, 22 + i) for i in range(-3, 4)])


def minus(pixels):
    line(pixels, [(20 + i, 22) for i in range(-3, 4)])


def squares_overlapping(pixels):
    box(pixels, 16, 17, 22, 23)
    box(pixels, 20, 21, 26, 27)


def squares_stacked(pixels):
    box(pixels, 17, 16, 25, 20)
    box(pixels, 17, 23, 25, 27)


def cross(pixels):
    pts = [(21 + i, 22) for i in range(-5, 6)] + [(21, 22 + i) for i in range(-5, 6)]
    pts += [(17, 21), (17, 23), (25, 21), (25, 23), (20, 18), (22, 18), (20, 26), (22, 26)]
    line(pixels, pts)


def circular(pixels):
    import math
    pts = []
    for a in range(30, 330, 8):
        r = math.radians(a)
        pts.append((round(21 + 5 * math.cos(r)), round(22 - 5 * math.sin(r))))
    pts += [(25, 17), (26, 18), (24, 18)]
    line(pixels, sorted(set(pts)))


def cross_with_circle(pixels):
    import math
    # The cross's arms stop short of the centre so the point under it shows.
    pts = [(15 + i, 15) for i in list(range(-10, -2)) + list(range(3, 11))]
    pts += [(15, 15 + i) for i in list(range(-10, -2)) + list(range(3, 11))]
    for a in range(0, 360, 6):
        r = math.radians(a)
        pts.append((round(15 + 6 * math.cos(r)), round(15 - 6 * math.sin(r))))
    line(pixels, sorted(set(pts)))


# Cursors that are no arrow: the picture and the hot spot.
PICTURES = {
    1734: (cross_with_circle, (15, 15)),
}

SIGNS = {
    1732: None,
    1733: plus,
    1735: squares_overlapping,
    1736: squares_stacked,
    1737: cross,
    1738: circular,
    1739: minus,
}


def crosshair(pixels):
    pts = [(15 + i, 15) for i in range(-7, 8) if abs(i) > 1] + [(15, 15 + i) for i in range(-7, 8) if abs(i) > 1]
    line(pixels, pts + [(15, 15)])


def paint_stroke(pixels):
    line(pixels, [(19 + i, 27 - i) for i in range(7)] + [(19, 26), (20, 27), (26, 20), (25, 21)])


def paint_line(pixels):
    line(pixels, [(19 + i, 27 - i) for i in range(9)])


def paint_curve(pixels):
    import math
    pts = []
    for a in range(0, 181, 12):
        r = math.radians(a)
        pts.append((round(23 + 5 * math.cos(r)), round(27 - 6 * math.sin(r))))
    line(pixels, sorted(set(pts)))


def paint_locked(pixels):
    box(pixels, 20, 23, 27, 28)
    line(pixels, [(21, 21), (21, 20), (22, 19), (23, 19), (24, 19), (25, 19), (26, 20), (26, 21)])


def paint_eraser(pixels):
    box(pixels, 19, 22, 28, 27)
    line(pixels, [(23, 23), (23, 24), (23, 25), (23, 26)])


def paint_spray(pixels):
    for x, y in [(20, 21), (24, 20), (27, 23), (22, 24), (25, 26), (20, 27), (27, 28), (23, 28)]:
        pixels[(x, y)] = 'b'
        for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
            pixels.setdefault((x + dx, y + dy), 'w')


def paint_rect(pixels):
    box(pixels, 19, 21, 28, 28)


def paint_circle(pixels):
    import math
    pts = set()
    for a in range(0, 360, 10):
        r = math.radians(a)
        pts.add((round(23 + 4.5 * math.cos(r)), round(24 + 4.5 * math.sin(r))))
    line(pixels, sorted(pts))


PAINT_SIGNS = {
    1397: paint_stroke,
    1449: paint_circle,
    1506: paint_curve,
    1608: paint_eraser,
    1678: paint_line,
    1684: paint_locked,
    1783: paint_rect,
    1864: paint_spray,
}


def cursor_file(pixels, hot=(0, 0)):
    # 1-bit XOR picture (1 white) and AND mask (1 transparent), rows bottom-up.
    def row_bits(y, test):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if test(pixels.get((x, y))) else 0)
        return struct.pack(">I", bits)
    xor = b"".join(row_bits(y, lambda p: p == 'w') for y in reversed(range(SIZE)))
    mask = b"".join(row_bits(y, lambda p: p is None) for y in reversed(range(SIZE)))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for number, sign in SIGNS.items():
        pixels = {}
        arrow(pixels)
        if sign:
            sign(pixels)
        with open(os.path.join(folder, "tool_%d.cur" % number), "wb") as out:
            out.write(cursor_file(pixels))
    for number, (draw, hot) in PICTURES.items():
        pixels = {}
        draw(pixels)
        with open(os.path.join(folder, "tool_%d.cur" % number), "wb") as out:
            out.write(cursor_file(pixels, hot))
    for number, sign in PAINT_SIGNS.items():
        pixels = {}
        crosshair(pixels)
        sign(pixels)
        with open(os.path.join(folder, "tool_%d.cur" % number), "wb") as out:
            out.write(cursor_file(pixels, (15, 15)))



# The region, fill and crop tools' cursors: pictures with their hot spots.
def dotted_square(pixels, x0, y0, x1, y1):
    for x in range(x0, x1 + 1):
        for y in (y0, y1):
            pixels.setdefault((x, y), 'b' if (x + y) % 2 == 0 else 'w')
    for y in range(y0, y1 + 1):
        for x in (x0, x1):
            pixels.setdefault((x, y), 'b' if (x + y) % 2 == 0 else 'w')


def region_cross(pixels):
    crosshair(pixels)
    dotted_square(pixels, 19, 19, 28, 28)


def region_add(pixels):
    region_cross(pixels)
    line(pixels, [(24 + i, 10) for i in range(-3, 4)] + [(24, 10 + i) for i in range(-3, 4)])


def region_subtract(pixels):
    region_cross(pixels)
    line(pixels, [(24 + i, 10) for i in range(-3, 4)])


def paint_bucket(pixels):
    # A tilted pail with its handle, paint running off its lip to the hot spot.
    pail = [(8 + i, 8 + i) for i in range(9)] + [(16 - i, 16 + i) for i in range(8)]
    pail += [(8 - i, 8 + i) for i in range(1, 8)] + [(1 + i, 15 + i) for i in range(8)]
    line(pixels, pail)
    line(pixels, [(9, 3), (10, 2), (11, 2), (12, 3), (13, 4), (13, 5), (12, 6)])
    line(pixels, [(2, 13), (2, 14), (2, 15), (2, 16), (2, 17), (2, 18), (2, 19), (1, 20), (2, 20), (3, 20)])


def gradation_cross(pixels):
    crosshair(pixels)
    box(pixels, 18, 20, 29, 28)
    # The swatch darkens from left to right in a dither.
    for x in range(19, 29):
        for y in range(21, 28):
            level = (x - 19) / 9.0
            pixels[(x, y)] = 'b' if ((x * 7 + y * 13) % 10) / 10.0 < level else 'w'


def crop_marks(pixels):
    # Two corner marks of a crop frame crossing at the hot spot.
    line(pixels, [(8, y) for y in range(2, 24)] + [(x, 23) for x in range(8, 30)])
    line(pixels, [(x, 8) for x in range(2, 24)] + [(23, y) for y in range(8, 30)])


PICTURES.update({
    1791: (region_cross, (15, 15)),
    1792: (region_add, (15, 15)),
    1802: (region_subtract, (15, 15)),
    1420: (paint_bucket, (2, 20)),
    1640: (gradation_cross, (15, 15)),
    48500: (crop_marks, (8, 8)),
})



# The view and measure tools' cursors: an open hand, a dropper, and a lens with
# a plus or a minus.
def open_hand(pixels):
    # Four fingers, a thumb and a palm, outlined.
    for x0 in (9, 13, 17, 21):
        top = 4 if x0 in (13, 17) else 6
        line(pixels, [(x0, y) for y in range(top, 17)] + [(x0 + 3, y) for y in range(top, 17)] +
             [(x, top) for x in range(x0, x0 + 4)])
    line(pixels, [(4, 13), (5, 14), (6, 15), (7, 16), (8, 17)])
    line(pixels, [(9, 17), (9, 22), (11, 26), (22, 26), (24, 22), (24, 17)])


def dropper(pixels):
    # A pipette from the lower left tip up to a bulb at the upper right.
    line(pixels, [(1 + i, 30 - i) for i in range(0, 18)])
    line(pixels, [(4 + i, 30 - i) for i in range(0, 16)])
    box(pixels, 19, 4, 27, 12)


def lens(pixels):
    import math
    for a in range(0, 360, 6):
        x = 12 + round(8 * math.cos(math.radians(a)))
        y = 12 + round(8 * math.sin(math.radians(a)))
        line(pixels, [(x, y)])
    line(pixels, [(18 + i, 18 + i) for i in range(0, 10)])


def lens_plus(pixels):
    lens(pixels)
    line(pixels, [(x, 12) for x in range(8, 17)] + [(12, y) for y in range(8, 17)])


def lens_minus(pixels):
    lens(pixels)
    line(pixels, [(x, 12) for x in range(8, 17)])


PICTURES.update({
    1395: (open_hand, (15, 15)),
    1518: (dropper, (1, 30)),
    1951: (lens_plus, (12, 12)),
    1952: (lens_minus, (12, 12)),
})

# The text tool's cursors: the I-beam over a text, an I-beam with a cross elsewhere.
def text_beam(pixels):
    line(pixels, [(15, y) for y in range(6, 26)])
    line(pixels, [(x, 5) for x in range(12, 15)] + [(x, 5) for x in range(16, 19)])
    line(pixels, [(x, 26) for x in range(12, 15)] + [(x, 26) for x in range(16, 19)])


def text_insert(pixels):
    text_beam(pixels)
    line(pixels, [(24 + i, 22) for i in range(-3, 4)] + [(24, 22 + i) for i in range(-3, 4)])


PICTURES.update({
    1898: (text_insert, (15, 15)),
    1899: (text_beam, (15, 15)),
})

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/cursors")
