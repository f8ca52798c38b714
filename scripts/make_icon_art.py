#!/usr/bin/env python3
"""Draws the command icon strips (bitmaps 46600..46628) and writes their table.

Each strip is one row of 32 x 32 cells, 32 bits with straight alpha. Glyphs are drawn
on a 16-unit grid scaled by two, so 1-unit strokes at half coordinates land on whole
pixel pairs and the icons halve cleanly to 16 x 16. ImageMagick's `convert` rasterises
the drawing; the BMP files are written here.

    python3 scripts/make_icon_art.py        (from the checkout)

Writes app/res/icons/*.bmp, app/res/icons/icons.rc and app/mainframe/core/icon_strips.cpp.
"""
import os
import struct
import subprocess
import sys

CELL = 32
FIRST_BITMAP = 46600

DARK = "#3B4048"
BLUE = "#2F7BD9"
LIGHT = "#C9CED6"
WHITE = "#FFFFFF"
RED = "#D9534F"
PALE = "#DCEAF9"


# ---------------------------------------------------------------- drawing words (16 grid)

def st(colour=DARK, width=1):
    return f"stroke '{colour}' stroke-width {width} "


def poly(points, fill="none", stroke=DARK, width=1):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f"{st(stroke, width)}fill '{fill}' polygon {pts} "


def pline(points, stroke=DARK, width=1):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f"{st(stroke, width)}fill none polyline {pts} "


def line(x0, y0, x1, y1, stroke=DARK, width=1):
    return f"{st(stroke, width)}fill none line {x0},{y0} {x1},{y1} "


def rect(x0, y0, x1, y1, fill="none", stroke=DARK, width=1):
    return f"{st(stroke, width)}fill '{fill}' rectangle {x0},{y0} {x1},{y1} "


def frect(x0, y0, x1, y1, fill):
    return f"stroke none fill '{fill}' rectangle {x0},{y0} {x1},{y1} "


def rrect(x0, y0, x1, y1, r, fill="none", stroke=DARK, width=1):
    return f"{st(stroke, width)}fill '{fill}' roundrectangle {x0},{y0} {x1},{y1} {r},{r} "


def circle(cx, cy, r, fill="none", stroke=DARK, width=1):
    return f"{st(stroke, width)}fill '{fill}' circle {cx},{cy} {cx + r},{cy} "


def ellipse(cx, cy, rx, ry, fill="none", stroke=DARK, width=1):
    return f"{st(stroke, width)}fill '{fill}' ellipse {cx},{cy} {rx},{ry} 0,360 "


def path(d, fill="none", stroke=DARK, width=1):
    return f"{st(stroke, width)}fill '{fill}' path '{d}' "


def head(x, y, direction, colour=DARK, size=2.5):
    """A filled arrow head with its tip at (x, y) pointing left/right/up/down."""
    s = size
    tips = {
        "r": [(x, y), (x - s, y - s), (x - s, y + s)],
        "l": [(x, y), (x + s, y - s), (x + s, y + s)],
        "u": [(x, y), (x - s, y + s), (x + s, y + s)],
        "d": [(x, y), (x - s, y - s), (x + s, y - s)],
    }
    pts = " ".join(f"{a},{b}" for a, b in tips[direction])
    return f"stroke none fill '{colour}' polygon {pts} "


def arrow(x0, y0, x1, y1, direction, colour=DARK):
    back = {"r": (-1.5, 0), "l": (1.5, 0), "u": (0, 1.5), "d": (0, -1.5)}[direction]
    return line(x0, y0, x1 + back[0], y1 + back[1], colour) + head(x1, y1, direction, colour)


# ---------------------------------------------------------------- components

def page(x0=3.5, y0=1.5, x1=12.5, y1=14.5, fill=WHITE, lines=False):
    f = 3
    out = poly([(x0, y0), (x1 - f, y0), (x1, y0 + f), (x1, y1), (x0, y1)], fill)
    out += pline([(x1 - f, y0), (x1 - f, y0 + f), (x1, y0 + f)])
    if lines:
        for k in range(3):
            y = y0 + 5 + 2 * k
            if y < y1 - 1:
                out += line(x0 + 2, y, x1 - 2, y, LIGHT)
    return out


def folder(x0=1.5, y0=3.5, x1=14.5, y1=13.5, fill=WHITE):
    out = poly([(x0, y0), (x0 + 4, y0), (x0 + 5.5, y0 + 1.5), (x1, y0 + 1.5), (x1, y1), (x0, y1)], fill)
    out += line(x0, y0 + 3.5, x1, y0 + 3.5)
    return out


def picture(x0=1.5, y0=3.5, x1=14.5, y1=12.5, fill=WHITE):
    out = rect(x0, y0, x1, y1, fill)
    out += poly([(x0 + 1, y1 - 1), (x0 + 4.5, y1 - 5), (x0 + 7, y1 - 2.5), (x0 + 9, y1 - 4), (x1 - 1, y1 - 1)],
                BLUE, "none")
    out += circle(x1 - 3, y0 + 2.5, 1, BLUE, "none")
    return out


def badge(kind, cx=12, cy=12, colour=BLUE):
    out = circle(cx, cy, 3.5, colour, WHITE, 1)
    if kind in ("plus", "minus"):
        out += line(cx - 2, cy, cx + 2, cy, WHITE)
    if kind == "plus":
        out += line(cx, cy - 2, cx, cy + 2, WHITE)
    if kind == "x":
        out += line(cx - 1.5, cy - 1.5, cx + 1.5, cy + 1.5, WHITE) + line(cx - 1.5, cy + 1.5, cx + 1.5, cy - 1.5, WHITE)
    if kind == "check":
        out += pline([(cx - 2, cy), (cx - 0.5, cy + 1.5), (cx + 2, cy - 1.5)], WHITE)
    if kind == "right":
        out += line(cx - 2, cy, cx + 1, cy, WHITE) + head(cx + 2.2, cy, "r", WHITE, 1.8)
    if kind == "down":
        out += line(cx, cy - 2, cx, cy + 1, WHITE) + head(cx, cy + 2.2, "d", WHITE, 1.8)
    if kind == "star":
        out += circle(cx, cy, 1.2, WHITE, "none")
    return out


def magnifier(cx=6.5, cy=6.5, r=4.5, inner=None):
    out = circle(cx, cy, r, WHITE)
    out += line(cx + r * 0.7 + 0.5, cy + r * 0.7 + 0.5, 14.5, 14.5, DARK, 2)
    if inner == "plus":
        out += line(cx - 2.5, cy, cx + 2.5, cy, BLUE) + line(cx, cy - 2.5, cx, cy + 2.5, BLUE)
    elif inner == "minus":
        out += line(cx - 2.5, cy, cx + 2.5, cy, BLUE)
    elif inner == "100":
        out += line(cx, cy - 2.5, cx, cy + 2.5, BLUE) + line(cx - 1.5, cy - 1, cx, cy - 2.5, BLUE)
    elif inner == "fit":
        out += rect(cx - 2, cy - 2, cx + 2, cy + 2, "none", BLUE)
    return out


def layers(top_fill=BLUE):
    out = poly([(8, 8), (15, 11), (8, 14), (1, 11)], WHITE)
    out += poly([(8, 5), (15, 8), (8, 11), (1, 8)], WHITE)
    out += poly([(8, 2), (15, 5), (8, 8), (1, 5)], top_fill)
    return out


def arc_arrow(cx, cy, r, a0, a1, colour=DARK):
    """An arc from angle a0 to a1 (degrees, clockwise on screen) with a head at a1."""
    import math
    n = 24
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * (i - 0.6 * (i == n)) / n)
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    end = math.radians(a1)
    tip = (cx + r * math.cos(end), cy + r * math.sin(end))
    sign = 1 if a1 > a0 else -1
    tangent = (-math.sin(end) * sign, math.cos(end) * sign)
    normal = (-tangent[1], tangent[0])
    s = 2.4
    base = (tip[0] - tangent[0] * s, tip[1] - tangent[1] * s)
    tri = [(tip[0] + tangent[0] * 0.8, tip[1] + tangent[1] * 0.8), (base[0] + normal[0] * s, base[1] + normal[1] * s),
           (base[0] - normal[0] * s, base[1] - normal[1] * s)]
    tri_text = " ".join(f"{round(x, 2)},{round(y, 2)}" for x, y in tri)
    return pline(pts[:-1], colour) + f"stroke none fill '{colour}' polygon {tri_text} "


def curved(direction, colour=DARK, cx=8, cy=8.5, r=5):
    """A three-quarter turn with a head: 'ccw' turns back (undo-like), 'cw' forward."""
    if direction == "ccw":
        return arc_arrow(cx, cy, r, 60, -200, colour)
    return arc_arrow(cx, cy, r, 120, 380, colour)


def undo_glyph(mirror=False, colour=BLUE):
    if not mirror:
        return path("M 3.5,6.5 L 9.5,6.5 A 4,4 0 0 1 9.5,14.5 L 5,14.5", "none", colour) + head(1.5, 6.5, "l", colour, 2.6)
    return path("M 12.5,6.5 L 6.5,6.5 A 4,4 0 0 0 6.5,14.5 L 11,14.5", "none", colour) + head(14.5, 6.5, "r", colour, 2.6)


def window(x0=1.5, y0=2.5, x1=14.5, y1=13.5, fill=WHITE, bar=BLUE):
    return rect(x0, y0, x1, y1, fill) + frect(x0 + 0.5, y0 + 0.5, x1 - 0.5, y0 + 2.5, bar) + line(x0, y0 + 3, x1, y0 + 3)


def brush_glyph():
    out = poly([(13.5, 1.5), (14.5, 2.5), (8, 9.5), (6.5, 8)], WHITE)
    out += path("M 6,8.5 C 3,8.5 3.5,12 1.5,14 C 5,14.5 8,13 7.5,10 Z", BLUE, DARK)
    return out


def pencil(x=0):
    return (poly([(11 + x, 1.5), (14.5 + x, 5), (6 + x, 13.5), (2.5 + x, 13.5), (2.5 + x, 10)], WHITE) +
            line(9 + x, 3.5, 12.5 + x, 7) + poly([(2.5 + x, 10), (6 + x, 13.5), (2.5 + x, 13.5)], BLUE))


def drop(cx=8, fill=BLUE):
    return path(f"M {cx},1.5 C {cx},1.5 {cx + 5.5},7.5 {cx + 5.5},10 A 5.5,5.5 0 0 1 {cx - 5.5},10 "
                f"C {cx - 5.5},7.5 {cx},1.5 {cx},1.5 Z", fill)


def text_a(fill=DARK):
    return poly([(3, 14), (7, 2), (9, 2), (13, 14), (11, 14), (10, 11), (6, 11), (5, 14)], fill, "none") + \
        poly([(6.7, 9), (9.3, 9), (8, 5)], WHITE, "none")


def dashed_rect(x0, y0, x1, y1, colour=DARK):
    return f"{st(colour)}stroke-dasharray 2 1 fill none rectangle {x0},{y0} {x1},{y1} stroke-dasharray none "


def dashed(shape):
    return "stroke-dasharray 2 1 " + shape + "stroke-dasharray none "


def star_points(cx, cy, r1, r2, n=5):
    import math
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = -math.pi / 2 + i * math.pi / n
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def bars(vertical, marks, fill=BLUE):
    """Boxes for align/space glyphs: marks are (a0, a1, b0, b1) along/across."""
    out = ""
    for a0, a1, b0, b1 in marks:
        out += rect(b0, a0, b1, a1, fill) if vertical else rect(a0, b0, a1, b1, fill)
    return out


def eye(cx=8, cy=8):
    return path(f"M 1.5,{cy} Q 8,{cy - 6.5} 14.5,{cy} Q 8,{cy + 6.5} 1.5,{cy} Z", WHITE) + circle(cx, cy, 2, BLUE, "none")


# ---------------------------------------------------------------- the icons

def I(name, drawing):
    return (name, drawing)


def rotate_picture(kind):
    base = rect(4.5, 6.5, 14.5, 14.5, WHITE) + poly([(5.5, 13.5), (8.5, 10), (11, 12.5), (13.5, 13.5)], BLUE, "none")
    if kind == "left":
        return base + path("M 9.5,4.5 A 6,6 0 0 0 2.5,9.5", "none") + head(2.5, 11, "d", DARK, 2)
    if kind == "right":
        base = rect(1.5, 6.5, 11.5, 14.5, WHITE) + poly([(2.5, 13.5), (5.5, 10), (8, 12.5), (10.5, 13.5)], BLUE, "none")
        return base + path("M 6.5,4.5 A 6,6 0 0 1 13.5,9.5", "none") + head(13.5, 11, "d", DARK, 2)
    if kind == "180":
        return base + path("M 2.5,11.5 L 2.5,4.5 A 3,3 0 0 1 8.5,4.5", "none") + head(8.5, 6.5, "d", DARK, 2)
    return base + path("M 2.5,9.5 A 7,7 0 0 1 10.5,2.5", "none") + head(12, 2.5, "r", DARK, 2)


def flip(kind, fill=BLUE):
    if kind == "h":
        return (line(8, 1.5, 8, 14.5, LIGHT) + poly([(6.5, 3.5), (6.5, 12.5), (1.5, 12.5)], fill) +
                poly([(9.5, 3.5), (9.5, 12.5), (14.5, 12.5)], WHITE))
    return (line(1.5, 8, 14.5, 8, LIGHT) + poly([(3.5, 6.5), (12.5, 6.5), (12.5, 1.5)], fill) +
            poly([(3.5, 9.5), (12.5, 9.5), (12.5, 14.5)], WHITE))


def object_rotate(kind):
    shape = rect(5.5, 5.5, 13.5, 13.5, BLUE)
    if kind == "left":
        return shape + path("M 9.5,2.5 A 6,6 0 0 0 2.5,8.5", "none") + head(2.5, 10, "d", DARK, 2)
    if kind == "right":
        shape = rect(2.5, 5.5, 10.5, 13.5, BLUE)
        return shape + path("M 6.5,2.5 A 6,6 0 0 1 13.5,8.5", "none") + head(13.5, 10, "d", DARK, 2)
    return shape + path("M 2.5,12.5 L 2.5,4.5 A 3,3 0 0 1 8.5,3.5", "none") + head(9.5, 3.5, "r", DARK, 2)


def zorder(kind):
    back, front = rect(1.5, 1.5, 9.5, 9.5, WHITE), rect(6.5, 6.5, 14.5, 14.5, BLUE)
    if kind in ("front", "top"):
        out = back + front
    else:
        out = rect(6.5, 6.5, 14.5, 14.5, WHITE) + rect(1.5, 1.5, 9.5, 9.5, BLUE)
    if kind == "top":
        out += line(11, 1.5, 15, 1.5) + arrow(13, 5, 13, 2.5, "u")
    if kind == "bottom":
        out += line(1, 14.5, 5, 14.5) + arrow(3, 11, 3, 13.5, "d")
    return out


def align(kind):
    out = ""
    if kind == "left":
        out += line(1.5, 1, 1.5, 15) + rect(2.5, 3.5, 12.5, 6.5, BLUE) + rect(2.5, 9.5, 8.5, 12.5, WHITE)
    elif kind == "hcenter":
        out += line(8, 1, 8, 15, LIGHT) + rect(2.5, 3.5, 13.5, 6.5, BLUE) + rect(4.5, 9.5, 11.5, 12.5, WHITE)
    elif kind == "right":
        out += line(14.5, 1, 14.5, 15) + rect(3.5, 3.5, 13.5, 6.5, BLUE) + rect(7.5, 9.5, 13.5, 12.5, WHITE)
    elif kind == "up":
        out += line(1, 1.5, 15, 1.5) + rect(3.5, 2.5, 6.5, 12.5, BLUE) + rect(9.5, 2.5, 12.5, 8.5, WHITE)
    elif kind == "vcenter":
        out += line(1, 8, 15, 8, LIGHT) + rect(3.5, 2.5, 6.5, 13.5, BLUE) + rect(9.5, 4.5, 12.5, 11.5, WHITE)
    elif kind == "down":
        out += line(1, 14.5, 15, 14.5) + rect(3.5, 3.5, 6.5, 13.5, BLUE) + rect(9.5, 7.5, 12.5, 13.5, WHITE)
    else:
        out += line(8, 1, 8, 15, LIGHT) + line(1, 8, 15, 8, LIGHT) + rect(4.5, 4.5, 11.5, 11.5, BLUE)
    return out


def same(kind):
    if kind == "width":
        return rect(2.5, 2.5, 13.5, 6.5, WHITE) + rect(2.5, 9.5, 13.5, 13.5, BLUE)
    if kind == "height":
        return rect(2.5, 2.5, 6.5, 13.5, WHITE) + rect(9.5, 2.5, 13.5, 13.5, BLUE)
    return rect(1.5, 1.5, 7.5, 7.5, WHITE) + rect(8.5, 8.5, 14.5, 14.5, BLUE)


def space(kind):
    if kind == "h":
        return (rect(1.5, 4.5, 4.5, 11.5, WHITE) + rect(6.5, 4.5, 9.5, 11.5, BLUE) + rect(11.5, 4.5, 14.5, 11.5, WHITE))
    return (rect(4.5, 1.5, 11.5, 4.5, WHITE) + rect(4.5, 6.5, 11.5, 9.5, BLUE) + rect(4.5, 11.5, 11.5, 14.5, WHITE))


def wallpaper(kind):
    out = rect(0.5, 1.5, 15.5, 11.5, WHITE) + line(6, 14.5, 10, 14.5) + line(8, 11.5, 8, 14.5)
    if kind == "center":
        out += frect(5.5, 4.5, 10.5, 8.5, BLUE)
    elif kind == "tile":
        for x, y in ((2, 3), (6, 3), (10, 3), (2, 7), (6, 7), (10, 7)):
            out += frect(x, y, x + 3, y + 2.5, BLUE)
    elif kind == "stretch":
        out += frect(2, 3, 14, 10, BLUE)
    elif kind == "keep":
        out += frect(4, 3, 12, 10, BLUE)
    elif kind == "crop":
        out += frect(2, 3, 14, 10, BLUE) + line(4, 2, 4, 11, WHITE) + line(12, 2, 12, 11, WHITE)
    else:
        out += frect(2, 3, 14, 10, PALE)
    return out


def blend(mark):
    return circle(6, 8, 4.5, WHITE) + circle(10, 8, 4.5, BLUE) + mark


def thumbnails(n):
    out = ""
    step = 14 / n
    for i in range(n):
        for j in range(n):
            x, y = 1.5 + i * step, 1.5 + j * step
            out += rect(round(x * 2) / 2, round(y * 2) / 2, round((x + step - 1.5) * 2) / 2,
                        round((y + step - 1.5) * 2) / 2, BLUE if (i + j) % 2 == 0 else WHITE)
    return out


def list_view():
    out = ""
    for y in (3.5, 7.5, 11.5):
        out += rect(1.5, y - 1, 3.5, y + 1, BLUE) + line(5.5, y, 14.5, y)
    return out


def panel(where):
    out = window()
    if where == "left":
        out += frect(2, 6, 5, 13, BLUE)
    elif where == "right":
        out += frect(11, 6, 14, 13, BLUE)
    elif where == "top":
        out += frect(2, 6, 14, 8, BLUE)
    elif where == "bottom":
        out += frect(2, 11, 14, 13, BLUE)
    return out


STRIPS = [
    ("file", [
        I("ID_FILE_NEW", page() + badge("star", 12, 4.5)),
        I("ID_FILE_OPEN", folder() + poly([(4.5, 7), (15.5, 7), (13.5, 13.5), (1.5, 13.5)], BLUE)),
        I("ID_FILE_OPEN_FROM", folder() + badge("down")),
        I("ID_FILE_OPEN_CLIPBOARD", rrect(2.5, 2.5, 13.5, 14.5, 1, PALE) + rect(5.5, 1.5, 10.5, 4.5, WHITE) +
          line(5, 8.5, 11, 8.5, BLUE) + line(5, 11.5, 11, 11.5, BLUE)),
        I("ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA", rrect(1.5, 4.5, 14.5, 13.5, 1.5, WHITE) +
          rect(5.5, 2.5, 10.5, 4.5, WHITE) + circle(8, 9, 2.5, BLUE)),
        I("ID_FILE_SAVE", rrect(1.5, 1.5, 14.5, 14.5, 1, BLUE) + rect(4.5, 1.5, 11.5, 6.5, WHITE) +
          rect(3.5, 9.5, 12.5, 14.5, WHITE) + line(9.5, 3, 9.5, 5)),
        I("ID_FILE_SAVE_AS", rrect(1.5, 1.5, 12.5, 12.5, 1, BLUE) + rect(4, 1.5, 10, 5.5, WHITE) +
          rect(3.5, 8.5, 10.5, 12.5, WHITE) + pencil(1)),
        I("ID_FILE_SAVE_A_COPY", rrect(4.5, 4.5, 14.5, 14.5, 1, WHITE) + rrect(1.5, 1.5, 11.5, 11.5, 1, BLUE) +
          rect(4, 1.5, 9, 5, WHITE)),
        I("ID_FILE_SAVE_SELECTION_AS", rrect(1.5, 1.5, 14.5, 14.5, 1, BLUE) + rect(4.5, 1.5, 11.5, 6.5, WHITE) +
          rect(3.5, 9.5, 12.5, 14.5, WHITE) + dashed_rect(5.5, 10.5, 10.5, 13.5, BLUE)),
        I("ID_FILE_CLOSE", page() + badge("x", 11.5, 11.5, RED)),
        I("ID_FILE_CLOSE_ALL", page(5.5, 1.5, 14.5, 12.5) + page(1.5, 3.5, 10.5, 14.5) + badge("x", 11.5, 11.5, RED)),
        I("ID_FILE_CLOSE_ALL_BUT_THIS", page(5.5, 1.5, 14.5, 12.5, PALE) + page(1.5, 3.5, 10.5, 14.5) +
          badge("check", 11.5, 11.5)),
        I("ID_APP_EXIT", rect(2.5, 1.5, 9.5, 14.5, WHITE) + line(9.5, 8, 15, 8, BLUE) + head(15.5, 8, "r", BLUE)),
    ]),
    ("file_view", [
        I("ID_FILE_OPEN_TO_VIEW", picture(1.5, 1.5, 14.5, 10.5) +
          path("M 4.5,13 Q 8,10 11.5,13 Q 8,16 4.5,13 Z", WHITE) + circle(8, 13, 1, BLUE, "none")),
        I("ID_FILE_OPEN_TO_EDIT", picture(1.5, 1.5, 12.5, 10.5) + pencil(1)),
        I("ID_FILE_OPEN_LOCATION", folder() + circle(10.5, 10, 2.5, WHITE, BLUE) + line(12.5, 12, 14.5, 14, BLUE)),
        I("ID_FILE_PREV", poly([(11.5, 2.5), (11.5, 13.5), (3.5, 8)], BLUE)),
        I("ID_FILE_NEXT", poly([(4.5, 2.5), (4.5, 13.5), (12.5, 8)], BLUE)),
        I("ID_FILE_DELETE", rect(3.5, 4.5, 12.5, 14.5, WHITE) + line(1.5, 3.5, 14.5, 3.5) +
          rect(6.5, 1.5, 9.5, 3.5) + line(6.5, 7, 6.5, 12, RED) + line(9.5, 7, 9.5, 12, RED)),
        I("ID_FILE_PAGE_SETUP", page(lines=True) + circle(11.5, 11.5, 2.5, BLUE, WHITE)),
        I("ID_FILE_PRINT_PREVIEW", page(1.5, 1.5, 10.5, 13.5, lines=True) + circle(10.5, 10, 3, WHITE) +
          line(12.5, 12, 15, 14.5, DARK, 1.5)),
        I("ID_FILE_PRINT", rect(4.5, 1.5, 11.5, 5.5, WHITE) + rrect(1.5, 5.5, 14.5, 11.5, 1, LIGHT) +
          rect(4.5, 9.5, 11.5, 14.5, WHITE) + line(6, 12, 10, 12, BLUE) + frect(11.5, 7, 13, 8.5, BLUE)),
        I("ID_SETWALLPAPER", wallpaper("plain")),
        I("ID_SETWALLPAPER_CENTER", wallpaper("center")),
        I("ID_SETWALLPAPER_TILE", wallpaper("tile")),
        I("ID_SETWALLPAPER_STRETCH", wallpaper("stretch")),
        I("ID_SETWALLPAPER_KEEPASPECT", wallpaper("keep")),
        I("ID_SETWALLPAPER_CROPTOFIT", wallpaper("crop")),
        # The slide show's tool bar.
        I("ID_SLIDESHOW_PLAY", circle(8, 8, 6.5, WHITE) + poly([(6, 4.5), (6, 11.5), (11.5, 8)], BLUE, "none")),
        I("ID_SLIDESHOW_STOP", circle(8, 8, 6.5, WHITE) + frect(5, 5, 11, 11, RED)),
        I("ID_SLIDESHOW_SAVE", picture(1.5, 1.5, 14.5, 10.5) + rrect(8.5, 8.5, 15, 15, 1, BLUE) +
          rect(10, 8.5, 13.5, 11, WHITE)),
        I("ID_SLIDESHOW_SAVEAS", picture(1.5, 1.5, 12.5, 10.5) + rrect(6.5, 8.5, 12.5, 14.5, 1, BLUE) + pencil(1)),
        I("ID_SLIDESHOW_EDIT", picture(1.5, 3.5, 11.5, 12.5) + pencil(2)),
        I("IDC_THUMBNAIL", rect(1.5, 2.5, 14.5, 13.5, WHITE) + frect(3, 4, 13, 12, PALE) +
          rect(6.5, 6.5, 11.5, 10.5, "none", RED)),
        I("ID_SLIDESHOW_EXIT", rect(1.5, 2.5, 14.5, 13.5, WHITE) + line(5, 5, 11, 11, RED, 1.5) + line(5, 11, 11, 5, RED, 1.5)),
    ]),
    ("edit", [
        I("ID_EDIT_UNDO", undo_glyph()),
        I("ID_EDIT_REDO", undo_glyph(True)),
        I("ID_EDIT_CUT", circle(4.5, 12, 2.5, WHITE) + circle(11.5, 12, 2.5, WHITE) + line(6, 10, 11.5, 1.5, BLUE) +
          line(10, 10, 4.5, 1.5, BLUE)),
        I("ID_EDIT_COPY", page(1.5, 1.5, 10.5, 11.5) + page(5.5, 4.5, 14.5, 14.5, PALE)),
        I("ID_EDIT_PASTE", rrect(1.5, 2.5, 11.5, 14.5, 1, LIGHT) + rect(4.5, 1.5, 8.5, 3.5, WHITE) +
          page(7.5, 6.5, 14.5, 14.5)),
        I("ID_EDIT_DELETE", line(3, 3, 13, 13, RED, 2) + line(3, 13, 13, 3, RED, 2)),
        I("ID_EDIT_REMOVE", page() + badge("minus", 11.5, 11.5, RED)),
        I("ID_EDIT_REMOVE_ALL", page(5.5, 1.5, 14.5, 12.5) + page(1.5, 3.5, 10.5, 14.5) + badge("minus", 11.5, 11.5, RED)),
    ]),
    ("selection", [
        I("ID_SELECT_ALL", dashed_rect(1.5, 1.5, 14.5, 14.5) + frect(4, 4, 12, 12, PALE)),
        I("ID_DESELECT", dashed_rect(1.5, 1.5, 14.5, 14.5) + line(4, 4, 12, 12, RED) + line(4, 12, 12, 4, RED)),
        # The region page's buttons that send these commands, and its stroke and fill of the region.
        I("IDC_SELECT_ALL", dashed_rect(1.5, 1.5, 14.5, 14.5) + frect(4, 4, 12, 12, PALE)),
        I("IDC_DESELECT", dashed_rect(1.5, 1.5, 14.5, 14.5) + line(4, 4, 12, 12, RED) + line(4, 12, 12, 4, RED)),
        I("IDC_REGION_STROKE", rect(2.5, 2.5, 13.5, 13.5, "none", BLUE, 2) + dashed_rect(1.5, 1.5, 14.5, 14.5)),
        I("IDC_REGION_FILL", frect(2, 2, 14, 14, BLUE) + dashed_rect(1.5, 1.5, 14.5, 14.5)),
        I("ID_SELECT_INVERT", frect(1.5, 1.5, 14.5, 14.5, BLUE) + frect(5, 5, 11, 11, WHITE) +
          dashed_rect(4.5, 4.5, 11.5, 11.5)),
        I("ID_SELECTION_SOFTEN", dashed(circle(8, 8, 6.5, PALE)) + circle(8, 8, 3, BLUE, "none")),
        I("ID_QUICK_MASK_MODE", rect(1.5, 2.5, 14.5, 13.5, WHITE) + circle(8, 8, 3.5, "none", DARK) +
          path("M 1.5,2.5 L 14.5,2.5 L 14.5,13.5 L 1.5,13.5 Z M 8,4.5 A 3.5,3.5 0 1 0 8,11.5 A 3.5,3.5 0 1 0 8,4.5 Z",
               RED, "none")),
    ]),
    ("tools_select", [
        I("ID_TOOL_SELECT", poly([(3.5, 1.5), (3.5, 13.5), (6.5, 10.5), (9, 15), (11, 14), (8.5, 9.5), (12.5, 9.5)], WHITE)),
        I("ID_TOOL_TRANSFORM", dashed_rect(3.5, 3.5, 12.5, 12.5, BLUE) +
          "".join(rect(x - 1.5, y - 1.5, x + 1.5, y + 1.5, WHITE) for x, y in ((3.5, 3.5), (12.5, 3.5), (3.5, 12.5), (12.5, 12.5)))),
        I("ID_TOOL_CROP", pline([(4.5, 0.5), (4.5, 11.5), (15.5, 11.5)], DARK, 2) +
          pline([(0.5, 4.5), (11.5, 4.5), (11.5, 15.5)], BLUE, 2)),
        I("ID_TOOL_WARP", path("M 2.5,2.5 Q 8,5 13.5,2.5 Q 11,8 13.5,13.5 Q 8,11 2.5,13.5 Q 5,8 2.5,2.5 Z", PALE) +
          line(8, 3.5, 8, 12.5, BLUE) + line(3.5, 8, 12.5, 8, BLUE)),
        I("IDS_MENU_REGION", dashed_rect(2.5, 2.5, 13.5, 13.5)),
    ]),
    ("tools_region", [
        I("ID_TOOL_REGION_RECT", dashed_rect(1.5, 2.5, 14.5, 13.5) + frect(4, 5, 12, 11, PALE)),
        I("ID_TOOL_REGION_CIRCLE", dashed(ellipse(8, 8, 6.5, 5.5, PALE))),
        I("ID_TOOL_REGION_FREE", dashed(path("M 3,4 C 6,0 12,2 13.5,5 C 15,9 10,9 11,13 C 8,15.5 2,14 2.5,10 C 3,7 1,6 3,4 Z", PALE))),
        I("ID_TOOL_REGION_POLYGON", dashed(poly([(2.5, 5.5), (8.5, 1.5), (14.5, 6.5), (11.5, 14.5), (4.5, 12.5)], PALE))),
        I("ID_TOOL_REGION_AUTO", dashed(path("M 2,9 C 2,4 7,4 8,6 C 9,2 15,3 14,8 C 14,13 9,14 7,12 C 5,14 2,13 2,9 Z", PALE)) +
          line(7, 9, 13, 15, DARK, 1.5) + frect(5, 7, 7.5, 8.5, BLUE)),
    ]),
    ("tools_paint", [
        I("ID_TOOL_BRUSH", brush_glyph()),
        I("ID_TOOL_ERASER", poly([(9.5, 1.5), (14.5, 6.5), (8, 13), (3, 13), (1.5, 11.5)], WHITE) +
          poly([(5.5, 5.5), (10.5, 10.5), (8, 13), (3, 13), (1.5, 11.5)], BLUE) + line(1, 14.5, 15, 14.5, LIGHT)),
        I("ID_TOOL_CLONE_BRUSH", poly([(5.5, 10.5), (10.5, 10.5), (11.5, 14.5), (4.5, 14.5)], BLUE) +
          rect(7, 4.5, 9, 10.5, WHITE) + circle(8, 3.5, 2.5, WHITE)),
        I("ID_TOOL_SPRAY", rrect(2.5, 6.5, 8.5, 14.5, 1, BLUE) + rect(4, 3.5, 7, 6.5, WHITE) +
          "".join(frect(x, y, x + 1, y + 1, DARK) for x, y in ((10, 2), (12, 4), (14, 2), (11, 6.5), (14, 6), (13, 9)))),
        I("ID_TOOL_FLOOD_FILL", poly([(6.5, 1.5), (12.5, 7.5), (6.5, 13.5), (0.5, 7.5)], WHITE) +
          poly([(1.5, 8.5), (11.5, 8.5), (6.5, 13.5)], BLUE, "none") +
          path("M 14,9 C 14,9 15.5,11.5 15.5,12.5 A 1.5,1.5 0 0 1 12.5,12.5 C 12.5,11.5 14,9 14,9 Z", BLUE, DARK)),
        I("ID_TOOL_GRADATION_FILL", rect(1.5, 2.5, 14.5, 13.5, WHITE) + frect(2, 3, 5, 13, BLUE) +
          frect(5, 3, 8, 13, "#6FA3E3") + frect(8, 3, 11, 13, "#AFCBF0")),
        I("ID_TOOL_TEXT", text_a()),
        I("ID_TOOL_CHARACTERS", rect(1.5, 1.5, 14.5, 14.5, WHITE) + text_a(BLUE)),
        # The brush tool's stroke modes: free, straight and curved.
        I("ID_TOOL_BRUSH_DRAW", path("M 2,12 C 4,4 7,14 9,7 C 10,4 12,5 14,3", "none", BLUE, 2)),
        I("ID_TOOL_BRUSH_LINE", line(2.5, 13.5, 13.5, 2.5, BLUE, 2) + circle(2.5, 13.5, 1.5, WHITE) +
          circle(13.5, 2.5, 1.5, WHITE)),
        I("ID_TOOL_BRUSH_CURVE", path("M 2.5,13.5 C 2.5,4 13.5,12 13.5,2.5", "none", BLUE, 2) +
          circle(2.5, 13.5, 1.5, WHITE) + circle(13.5, 2.5, 1.5, WHITE)),
    ]),
    ("tools_enhance", [
        I("ID_TOOL_ENHANCE", drop(8, PALE) + badge("plus", 11.5, 11.5)),
        I("ID_TOOL_ENHANCE_BLUR", drop(8, BLUE)),
        I("ID_TOOL_ENHANCE_SHARPEN", poly([(8, 1.5), (13.5, 14.5), (2.5, 14.5)], BLUE)),
        I("ID_TOOL_ENHANCE_DODGE", circle(6, 6, 4.5, WHITE) + line(9.5, 9.5, 14.5, 14.5, DARK, 2)),
        I("ID_TOOL_ENHANCE_BURN", path("M 2.5,8 A 5.5,5.5 0 1 1 13.5,8 L 10,8 L 10,14.5 L 6,14.5 L 6,8 Z", BLUE)),
        I("ID_TOOL_ENHANCE_SATURATE", circle(5.5, 6, 3.5, RED) + circle(10.5, 6, 3.5, BLUE) + circle(8, 10.5, 3.5, "#3FA34D")),
        I("ID_TOOL_ENHANCE_DESATURATE", circle(5.5, 6, 3.5, LIGHT) + circle(10.5, 6, 3.5, WHITE) + circle(8, 10.5, 3.5, "#8A9099")),
        I("ID_TOOL_ENHANCE_SMUDGE", path("M 2,13 C 5,7 9,11 13,3", "none", BLUE, 2) + circle(13, 3, 1.5, WHITE)),
        I("ID_TOOL_RESTORE", rect(2.5, 4.5, 13.5, 12.5, WHITE) + line(6.5, 4.5, 6.5, 12.5, LIGHT) +
          line(9.5, 4.5, 9.5, 12.5, LIGHT) + rect(4.5, 6.5, 11.5, 10.5, BLUE)),
        I("ID_TOOL_RESTORE_RED_EYE_REMOVAL", eye() + circle(8, 8, 2, RED, "none")),
        I("ID_TOOL_RESTORE_SCRATCH_REMOVAL", picture() + line(3, 11, 13, 4, WHITE, 1.5) + line(3, 11, 13, 4, RED, 0.6)),
    ]),
    ("tools_shape", [
        I("ID_TOOL_SHAPE", rect(1.5, 6.5, 9.5, 14.5, WHITE) + circle(10.5, 5.5, 4, BLUE)),
        I("ID_TOOL_RECT", rect(1.5, 3.5, 14.5, 12.5, BLUE)),
        I("ID_TOOL_CIRCLE", ellipse(8, 8, 6.5, 6.5, BLUE)),
        I("ID_TOOL_ROUND_RECT", rrect(1.5, 3.5, 14.5, 12.5, 3, BLUE)),
        I("ID_TOOL_POLYGON", poly([(8, 1.5), (14.5, 6.5), (12, 14.5), (4, 14.5), (1.5, 6.5)], BLUE)),
        I("ID_TOOL_STAR", poly(star_points(8, 8.5, 7, 3), BLUE)),
        I("ID_TOOL_ARROW", poly([(1.5, 6), (9, 6), (9, 2.5), (14.5, 8), (9, 13.5), (9, 10), (1.5, 10)], BLUE)),
        I("ID_TOOL_LINE", line(2, 14, 14, 2, DARK, 1.5) + rect(0.5, 12.5, 3.5, 15.5, WHITE) + rect(12.5, 0.5, 15.5, 3.5, WHITE)),
        I("ID_TOOL_LINE_SEGMENT", pline([(2, 13), (6, 4), (10, 12), (14, 3)], BLUE, 1.5) +
          "".join(rect(x - 1.5, y - 1.5, x + 1.5, y + 1.5, WHITE) for x, y in ((2, 13), (6, 4), (10, 12), (14, 3)))),
        I("ID_TOOL_CURVE", path("M 2,13 C 2,2 14,14 14,3", "none", BLUE, 1.5) + rect(0.5, 11.5, 3.5, 14.5, WHITE) +
          rect(12.5, 1.5, 15.5, 4.5, WHITE)),
    ]),
    ("tools_path", [
        I("ID_TOOL_PATH", path("M 8,1.5 L 12,7 L 9.5,14.5 L 6.5,14.5 L 4,7 Z", WHITE) + line(8, 1.5, 8, 9) +
          circle(8, 10, 1.2, BLUE, "none")),
        I("ID_TOOL_PATH_SELECT", path("M 1.5,12 C 4,2 12,2 14.5,12", "none", BLUE) +
          poly([(7.5, 6.5), (7.5, 15), (9.5, 13), (11, 15.5), (12.5, 15), (11, 12.5), (13.5, 12)], WHITE)),
        I("ID_TOOL_PATH_ADD", path("M 6,1.5 L 9.5,6 L 7.5,12.5 L 4.5,12.5 L 2.5,6 Z", WHITE) + line(6, 1.5, 6, 7.5) +
          badge("plus", 12, 12)),
        I("ID_TOOL_MEASURE", rect(1.5, 5.5, 14.5, 10.5, WHITE) + "".join(line(x, 5.5, x, 8, DARK) for x in (4.5, 7.5, 10.5))),
        I("ID_TOOL_DROPPER", poly([(11, 1.5), (14.5, 5), (12.5, 7), (9, 3.5)], DARK) +
          poly([(10, 5.5), (4, 11.5), (2.5, 14), (2, 13.5), (4.5, 12), (10.5, 6)], BLUE) +
          line(10.5, 4, 4, 10.5) + line(12, 5.5, 5.5, 12) + line(2.5, 13.5, 4, 12)),
        I("ID_TOOL_RULER", poly([(1.5, 10.5), (10.5, 1.5), (14.5, 5.5), (5.5, 14.5)], WHITE) +
          "".join(line(x, y, x + 1.5, y + 1.5, DARK) for x, y in ((4, 8), (6.5, 5.5), (9, 3)))),
        I("ID_TOOL_ZOOM", magnifier(inner="plus")),
    ]),
    ("tools_misc", [
        I("ID_TOOL_STYLE", rect(1.5, 1.5, 11.5, 11.5, BLUE) + frect(12, 4, 14.5, 14.5, LIGHT) + frect(4, 12, 12, 14.5, LIGHT)),
        I("ID_TOOL_BROWSE", folder() +
          frect(4, 9, 7, 12, BLUE) + frect(9, 9, 12, 12, BLUE)),
        I("ID_TOOL_CLIPS", rect(3.5, 3.5, 14.5, 14.5, WHITE) + rect(1.5, 1.5, 11.5, 11.5, BLUE) +
          circle(6.5, 6.5, 2, WHITE)),
        I("ID_TOOL_OPTIONS", circle(8, 8, 5, WHITE) + circle(8, 8, 2, BLUE) +
          "".join(line(8 + 5 * dx, 8 + 5 * dy, 8 + 7 * dx, 8 + 7 * dy, DARK, 2) for dx, dy in
                  ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))),
        I("ID_FILTER_LIST", poly([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 14.5), (6.5, 12.5), (6.5, 8.5)], BLUE)),
        I("ID_FILTERS", poly([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 14.5), (6.5, 12.5), (6.5, 8.5)], WHITE)),
        I("ID_FILTER_USE_LAYER_PREVIEW", layers(BLUE) + badge("check", 12.5, 12.5)),
        # The filter attribute panel's settings files and reset: the filter funnel with
        # an open folder, a disk and a turning arrow.
        I("ID_FILTER_FILE_OPEN", folder(1.5, 5.5, 14.5, 14.5) + poly([(4.5, 9), (15.5, 9), (13.5, 14.5), (1.5, 14.5)], BLUE) +
          poly([(5.5, 0.5), (12.5, 0.5), (10, 3.5), (10, 6.5), (8, 5.5), (8, 3.5)], WHITE)),
        I("ID_FILTER_FILE_SAVE", rrect(1.5, 4.5, 11.5, 14.5, 1, BLUE) + rect(4, 4.5, 9, 8, WHITE) +
          poly([(8.5, 0.5), (15.5, 0.5), (13, 3.5), (13, 7.5), (11, 6.5), (11, 3.5)], WHITE)),
        I("ID_FILTER_RESET", poly([(1.5, 1.5), (10.5, 1.5), (7, 5.5), (7, 10), (5, 9), (5, 5.5)], WHITE) +
          curved("ccw", BLUE, 10, 10.5, 4)),
        # The style tool's modes and the tool options bar's edit activity.
        I("ID_TOOL_STYLE_LIST", rect(1.5, 1.5, 14.5, 14.5, WHITE) + frect(3.5, 3.5, 6.5, 6.5, BLUE) +
          line(8, 5, 12.5, 5) + frect(3.5, 9.5, 6.5, 12.5, BLUE) + line(8, 11, 12.5, 11)),
        I("ID_TOOL_FRAME", rect(1.5, 1.5, 14.5, 14.5, BLUE) + rect(4.5, 4.5, 11.5, 11.5, WHITE)),
        I("ID_TOOL_EDIT", rect(1.5, 3.5, 11.5, 13.5, WHITE) + pencil(1)),
    ]),
    ("colours", [
        I("ID_COLOR_PICK", rect(1.5, 1.5, 10.5, 10.5, BLUE) + rect(5.5, 5.5, 14.5, 14.5, WHITE)),
        I("ID_BACKGROUND_COLOR_PICK", rect(1.5, 1.5, 10.5, 10.5, WHITE) + rect(5.5, 5.5, 14.5, 14.5, BLUE)),
        I("ID_EDIT_DEFAULTCOLOR", rect(5.5, 5.5, 14.5, 14.5, WHITE) + rect(1.5, 1.5, 10.5, 10.5, DARK, DARK)),
        I("ID_EDIT_SWITCHCOLOR", rect(1.5, 5.5, 10.5, 14.5, BLUE) + path("M 6.5,3 Q 13,3 13,9.5", "none") +
          head(4.5, 3, "l", DARK, 2) + head(13, 11.5, "d", DARK, 2)),
        I("ID_BRUSH_DECREASE", circle(6, 8, 2.5, BLUE) + line(10.5, 8, 15, 8, DARK, 1.5)),
        I("ID_BRUSH_INCREASE", circle(6, 8, 4.5, BLUE) + line(11, 8, 15.5, 8, DARK, 1.5) + line(13.25, 5.75, 13.25, 10.25, DARK, 1.5)),
    ]),
    ("image", [
        I("ID_IMAGE_RESIZE", rect(1.5, 6.5, 9.5, 14.5, BLUE) + dashed_rect(1.5, 1.5, 14.5, 14.5) + line(9, 7, 13, 3) + head(13.5, 2.5, "r", DARK, 2)),
        I("ID_IMAGE_CANVAS_SIZE", rect(1.5, 1.5, 14.5, 14.5, WHITE) + rect(4.5, 4.5, 11.5, 11.5, BLUE)),
        I("ID_IMAGE_CROP", picture() + pline([(4.5, 1.5), (4.5, 10.5), (15, 10.5)], DARK, 1.5)),
        I("ID_IMAGE_DUPLICATE", picture(5.5, 5.5, 14.5, 14.5) + rect(1.5, 1.5, 10.5, 10.5, WHITE) +
          poly([(2.5, 9.5), (5, 6), (7, 8.5), (9.5, 9.5)], BLUE, "none")),
        I("ID_IMAGE_REMOVE_EXIF", page(lines=True) + badge("x", 11.5, 11.5, RED)),
        I("ID_IMAGE_ROTATION_FROM_EXIF", page(lines=True) + badge("right", 11.5, 11.5)),
        I("ID_IMAGE", picture()),
    ]),
    ("image_rotate", [
        I("ID_IMAGE_ROTATE_LEFT_90", rotate_picture("left")),
        I("ID_IMAGE_ROTATE_RIGHT_90", rotate_picture("right")),
        I("ID_IMAGE_ROTATE_180", rotate_picture("180")),
        I("ID_IMAGE_ROTATE_ARBITRARY", rotate_picture("any")),
        I("ID_IMAGE_FLIP_HORZ", flip("h")),
        I("ID_IMAGE_FLIP_VERT", flip("v")),
    ]),
    ("objects", [
        I("ID_OBJECT_IMAGE_NEW", picture(1.5, 1.5, 12.5, 10.5) + badge("plus", 12, 12)),
        I("ID_GROUP_NEW", folder(1.5, 2.5, 12.5, 11.5, PALE) + badge("plus", 12, 12)),
        I("ID_OBJECT_IMAGE_OPEN", picture(1.5, 1.5, 12.5, 10.5) + badge("down", 12, 12)),
        I("ID_OBJECT_IMAGE_CHANGE", picture(1.5, 1.5, 12.5, 10.5) + badge("right", 12, 12)),
        I("ID_OBJECT_DUPLICATE", rect(5.5, 5.5, 14.5, 14.5, WHITE) + rect(1.5, 1.5, 10.5, 10.5, BLUE)),
        I("ID_OBJECT_DELETE", rect(1.5, 1.5, 10.5, 10.5, BLUE) + badge("x", 11.5, 11.5, RED)),
        I("ID_OBJECT_GROUP", dashed_rect(0.5, 0.5, 15.5, 15.5) + rect(2.5, 2.5, 8.5, 8.5, BLUE) + rect(7.5, 7.5, 13.5, 13.5, WHITE)),
        I("ID_OBJECT_UNGROUP", rect(1.5, 1.5, 7.5, 7.5, BLUE) + rect(8.5, 8.5, 14.5, 14.5, WHITE)),
        I("ID_OBJECT", rect(2.5, 2.5, 13.5, 13.5, BLUE)),
        I("ID_OBJECT_TRANSFORM_RESET", dashed_rect(3.5, 3.5, 12.5, 12.5, BLUE) + curved("ccw", DARK, 8, 8.5, 4)),
    ]),
    ("object_rotate", [
        I("ID_OBJECT_FLIP_HORZ", flip("h", BLUE)),
        I("ID_OBJECT_FLIP_VERT", flip("v", BLUE)),
        I("ID_OBJECT_ROTATE_LEFT_90", object_rotate("left")),
        I("ID_OBJECT_ROTATE_RIGHT_90", object_rotate("right")),
        I("ID_OBJECT_ROTATE_180", object_rotate("180")),
        I("IDS_MENU_ROTATE_FLIP", object_rotate("right")),
    ]),
    ("zorder", [
        I("ID_ZORDER_FRONT", zorder("front")),
        I("ID_ZORDER_BACK", zorder("back")),
        I("ID_ZORDER_TOP", zorder("top")),
        I("ID_ZORDER_BOTTOM", zorder("bottom")),
        I("IDS_MENU_ARRANGE", zorder("front")),
    ]),
    ("align", [
        I("ID_ALIGN_LEFT", align("left")),
        I("ID_ALIGN_HCENTER", align("hcenter")),
        I("ID_ALIGN_RIGHT", align("right")),
        I("ID_ALIGN_UP", align("up")),
        I("ID_ALIGN_VCENTER", align("vcenter")),
        I("ID_ALIGN_DOWN", align("down")),
        I("ID_ALIGN_CENTER", align("center")),
        I("IDS_MENU_ALIGN", align("left")),
    ]),
    ("space", [
        I("ID_SPACE_HORIZONTALLY", space("h")),
        I("ID_SPACE_VERTICALLY", space("v")),
        I("ID_MAKE_SAME_WIDTH", same("width")),
        I("ID_MAKE_SAME_HEIGHT", same("height")),
        I("ID_MAKE_SAME_SIZE", same("size")),
    ]),
    ("mask_style", [
        I("ID_LAYER_MASK_ADD", rect(1.5, 1.5, 12.5, 12.5, WHITE) + circle(7, 7, 3.5, DARK, "none") + badge("plus", 12, 12)),
        I("ID_LAYER_MASK_APPLY", rect(1.5, 1.5, 12.5, 12.5, WHITE) + circle(7, 7, 3.5, DARK, "none") + badge("check", 12, 12)),
        I("ID_LAYER_MASK_DELETE", rect(1.5, 1.5, 12.5, 12.5, WHITE) + circle(7, 7, 3.5, DARK, "none") + badge("x", 12, 12, RED)),
        I("ID_LAYER_MASK_ENABLE", rect(1.5, 1.5, 14.5, 14.5, WHITE) + circle(8, 8, 4.5, DARK, "none")),
        I("ID_OBJECT_COPY_STYLE", rect(1.5, 1.5, 10.5, 10.5, BLUE) + frect(11, 4, 13, 13, LIGHT) + frect(4, 11, 13, 13, LIGHT) +
          badge("right", 12, 12)),
        I("ID_OBJECT_PASTE_STYLE", rect(1.5, 1.5, 10.5, 10.5, BLUE) + frect(11, 4, 13, 13, LIGHT) + frect(4, 11, 13, 13, LIGHT) +
          badge("down", 12, 12)),
        I("ID_OBJECT_DELETE_STYLE", rect(1.5, 1.5, 10.5, 10.5, BLUE) + frect(11, 4, 13, 13, LIGHT) + frect(4, 11, 13, 13, LIGHT) +
          badge("x", 12, 12, RED)),
        I("ID_OBJECT_MERGE_STYLES", rect(1.5, 1.5, 10.5, 10.5, BLUE) + frect(11, 4, 13, 13, LIGHT) + frect(4, 11, 13, 13, LIGHT) +
          badge("check", 12, 12)),
        I("IDS_MENU_STYLE", rect(1.5, 1.5, 11.5, 11.5, BLUE) +
                                                    frect(12, 4, 14.5, 14.5, LIGHT) + frect(4, 12, 12, 14.5, LIGHT)),
    ]),
    ("layers", [
        I("ID_OBJECT_MERGE", layers() + badge("down", 12.5, 12.5)),
        I("ID_OBJECT_MERGE_VISIBLE", layers() + badge("check", 12.5, 12.5)),
        I("ID_OBJECT_MERGE_TO_BACKGROUND", layers(WHITE) + poly([(8, 8), (15, 11), (8, 14), (1, 11)], BLUE)),
        I("ID_OBJECT_FLATTEN", poly([(8, 6), (15, 9.5), (8, 13), (1, 9.5)], BLUE)),
        I("ID_OBJECT_CONVERT_TO_IMAGE", rect(1.5, 4.5, 6.5, 9.5, BLUE) + arrow(7.5, 7, 10, 7, "r") +
          picture(9.5, 3.5, 15.5, 10.5)),
        I("ID_OBJECT_SELECT_ALPHA", dashed_rect(1.5, 1.5, 14.5, 14.5) + circle(8, 8, 4, BLUE)),
        I("ID_OBJECT_SELECT_BRIGHTNESS", dashed_rect(1.5, 1.5, 14.5, 14.5) + circle(8, 8, 4, WHITE) +
          path("M 8,4 A 4,4 0 0 1 8,12 Z", DARK, "none")),
        I("ID_OBJECT_MAKE_BRUSH", brush_glyph() + badge("plus", 12.5, 12.5)),
        I("ID_OBJECT_MAKE_CLIP", rect(1.5, 1.5, 11.5, 11.5, BLUE) + badge("plus", 12, 12)),
        I("ID_OBJECT_BACKGROUND_COLOR", rect(1.5, 1.5, 14.5, 14.5, WHITE) + frect(2, 2, 14, 14, PALE) +
          rect(5.5, 5.5, 10.5, 10.5, BLUE)),
        I("IDS_MENU_LAYER_MASK", rect(1.5, 1.5, 14.5, 14.5, WHITE) + circle(8, 8, 4.5, DARK, "none")),
        I("IDS_MENU_BLENDING", blend("")),
    ]),
    ("blending", [
        I("ID_BLENDING_NORMAL", blend("")),
        I("ID_BLENDING_MULTIPLY", blend(path("M 8,4.5 A 4.5,4.5 0 0 1 8,11.5 A 4.5,4.5 0 0 1 8,4.5 Z", DARK, "none"))),
        I("ID_BLENDING_SCREEN", blend(path("M 8,4.5 A 4.5,4.5 0 0 1 8,11.5 A 4.5,4.5 0 0 1 8,4.5 Z", WHITE, "none"))),
        I("ID_BLENDING_OVERLAY", blend(path("M 8,4.5 A 4.5,4.5 0 0 1 8,11.5 A 4.5,4.5 0 0 1 8,4.5 Z", "#8FB6EA", "none"))),
        I("ID_BLENDING_DIFFERENCE", blend(path("M 8,4.5 A 4.5,4.5 0 0 1 8,11.5 A 4.5,4.5 0 0 1 8,4.5 Z", RED, "none"))),
    ]),
    ("batch", [
        I("ID_BATCH_START", poly([(4.5, 2.5), (4.5, 13.5), (13.5, 8)], "#3FA34D")),
        I("ID_BATCH_STOP", rect(3.5, 3.5, 12.5, 12.5, RED)),
        I("ID_BATCH_RESET", curved("ccw", DARK, 8, 8.5, 5.5)),
        I("ID_BATCH_FILE_OPEN", folder() + badge("down")),
        I("ID_BATCH_FILE_SAVE", rrect(1.5, 1.5, 12.5, 12.5, 1, BLUE) + rect(4, 1.5, 10, 5.5, WHITE) + badge("check")),
        I("ID_BATCH_FILE_ADD_", page() + badge("plus", 11.5, 11.5)),
        I("ID_BROWSE_BATCH_ADD", folder() + badge("plus")),
        I("ID_BATCH_OPEN_ORIGINAL", page(lines=True) + badge("down", 11.5, 11.5)),
        I("ID_BATCH_OPEN_RESULT", page(lines=True) + badge("check", 11.5, 11.5)),
        I("ID_BATCH_OPEN_FOLDER", folder()),
    ]),
    ("view_zoom", [
        I("ID_VIEW_ZOOM_IN", magnifier(inner="plus")),
        I("ID_VIEW_ZOOM_OUT", magnifier(inner="minus")),
        I("ID_VIEW_ZOOM_FIT", magnifier(inner="fit")),
        I("ID_VIEW_ZOOM_100", magnifier(inner="100")),
        I("ID_VIEW_FIT_WIDTH", rect(1.5, 3.5, 14.5, 12.5, WHITE) + arrow(8, 8, 3, 8, "l", BLUE) + arrow(8, 8, 13, 8, "r", BLUE)),
        I("ID_VIEW_FIT_HEIGHT", rect(3.5, 1.5, 12.5, 14.5, WHITE) + arrow(8, 8, 8, 3, "u", BLUE) + arrow(8, 8, 8, 13, "d", BLUE)),
        I("ID_VIEW_FIT_ONLY_LARGER", rect(1.5, 1.5, 14.5, 14.5, WHITE) + rect(4.5, 4.5, 11.5, 11.5, BLUE)),
        I("ID_VIEW_ZOOM", magnifier()),
        I("ID_VIEW_SLIDE_SHOW", rect(1.5, 2.5, 14.5, 11.5, WHITE) + poly([(6.5, 4.5), (6.5, 9.5), (10.5, 7)], BLUE, "none") +
          line(8, 11.5, 5, 15) + line(8, 11.5, 11, 15)),
        I("ID_VIEW_FULLSCREEN", rect(1.5, 2.5, 14.5, 13.5, WHITE) + pline([(3.5, 7), (3.5, 4.5), (6, 4.5)], BLUE) +
          pline([(10, 4.5), (12.5, 4.5), (12.5, 7)], BLUE) + pline([(3.5, 9), (3.5, 11.5), (6, 11.5)], BLUE) +
          pline([(10, 11.5), (12.5, 11.5), (12.5, 9)], BLUE)),
        I("ID_RULER_SHOW", frect(1.5, 1.5, 14.5, 4.5, LIGHT) + frect(1.5, 1.5, 4.5, 14.5, LIGHT) +
          rect(1.5, 1.5, 14.5, 14.5) + "".join(line(x, 1.5, x, 3.5) for x in (7.5, 10.5, 13.5))),
        I("ID_GRID_SHOW", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(5.5, 1.5, 5.5, 14.5, BLUE) + line(10.5, 1.5, 10.5, 14.5, BLUE) +
          line(1.5, 5.5, 14.5, 5.5, BLUE) + line(1.5, 10.5, 14.5, 10.5, BLUE)),
        I("ID_GRID_SNAP", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(5.5, 1.5, 5.5, 14.5, LIGHT) + line(1.5, 5.5, 14.5, 5.5, LIGHT) +
          rect(5.5, 5.5, 11.5, 11.5, BLUE)),
        I("ID_GUIDE_SHOW", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(9.5, 1.5, 9.5, 14.5, BLUE) + line(1.5, 6.5, 14.5, 6.5, BLUE)),
        I("ID_GUIDE_SNAP", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(9.5, 1.5, 9.5, 14.5, BLUE) + rect(3.5, 8.5, 9.5, 12.5, PALE)),
        I("IDS_GRID", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(8, 1.5, 8, 14.5, BLUE) + line(1.5, 8, 14.5, 8, BLUE)),
        I("IDS_GUIDE", rect(1.5, 1.5, 14.5, 14.5, WHITE) + line(9.5, 1.5, 9.5, 14.5, BLUE)),
    ]),
    ("bars", [
        I("ID_VIEW_TOOLBAR", panel("top")),
        I("ID_VIEW_TOOL_EDIT", panel("left")),
        I("ID_VIEW_TOOL_ATTR", window() + frect(2, 6, 6, 13, PALE) + line(2.5, 8, 5, 8) + line(2.5, 10.5, 5, 10.5)),
        I("ID_VIEW_HIERARCHY", layers()),
        I("ID_VIEW_THUMBNAIL", thumbnails(2)),
        I("ID_VIEW_HISTOGRAM", line(1.5, 14.5, 14.5, 14.5) + "".join(frect(x, 14 - h, x + 2, 14, BLUE) for x, h in
                                                                   ((2, 3), (4.5, 7), (7, 11), (9.5, 8), (12, 4)))),
        I("ID_VIEW_COLOR", circle(8, 8, 6.5, WHITE) + path("M 8,8 L 8,1.5 A 6.5,6.5 0 0 1 14.5,8 Z", BLUE, "none") +
          path("M 8,8 L 14.5,8 A 6.5,6.5 0 0 1 8,14.5 Z", RED, "none") + circle(8, 8, 6.5)),
        I("ID_VIEW_ACTION", list_view()),
        I("ID_VIEW_BATCH_FEATURES", panel("left") + badge("check", 12, 12)),
        I("ID_VIEW_STATUS_BAR", panel("bottom")),
        I("IDS_MENU_BARS", panel("right")),
    ]),
    ("browse", [
        I("ID_BROWSE_VIEW_THUMBNAIL", thumbnails(2)),
        I("ID_BROWSE_VIEW_ICON", thumbnails(3)),
        I("ID_BROWSE_VIEW_SMALL_ICON", thumbnails(4)),
        I("ID_BROWSE_VIEW_LIST", list_view()),
        I("ID_BROWSE_REFRESH", path("M 13,8 A 5,5 0 1 1 11.5,4.5", "none", BLUE) + head(12.5, 2.5, "u", BLUE, 2.2)),
        I("ID_BROWSE_FIND_CURRENT_FILE", magnifier() + frect(4.5, 4.5, 8.5, 8.5, BLUE)),
        I("ID_BROWSE_NEW_FOLDER", folder() + badge("plus")),
        I("ID_BROWSE_RENAME", rect(1.5, 4.5, 14.5, 11.5, WHITE) + line(4, 8, 9, 8, BLUE) + line(11.5, 2.5, 11.5, 13.5)),
        I("ID_BROWSE_DELETE", rect(3.5, 4.5, 12.5, 14.5, WHITE) + line(1.5, 3.5, 14.5, 3.5) +
          rect(6.5, 1.5, 9.5, 3.5) + line(6.5, 7, 6.5, 12, RED) + line(9.5, 7, 9.5, 12, RED)),
        I("ID_BROWSE_SHOW_IN_EXPLORER", folder() + arrow(8, 10, 13, 10, "r", BLUE)),
        I("ID_BROWSE_PROPERTISE", page(lines=True) + circle(11.5, 11.5, 3.5, BLUE, WHITE) + line(11.5, 10.5, 11.5, 13.5, WHITE)),
        I("ID_BROWSE_SHOW_IMAGE_FILES_ONLY", poly([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 14.5), (6.5, 12.5), (6.5, 8.5)], WHITE) +
          frect(7, 9, 9, 12, BLUE)),
        I("ID_ACT_BROWSE", folder() + frect(4, 9, 7, 12, BLUE) + frect(9, 9, 12, 12, BLUE)),
        I("ID_ACT_EDIT", picture(1.5, 1.5, 12.5, 10.5) + pencil(1)),
        I("ID_QUICK_EDIT", picture(1.5, 1.5, 12.5, 10.5) + poly([(11, 6), (7.5, 11), (10, 11), (8.5, 15.5), (14, 9.5), (11, 9.5), (13, 6)], BLUE)),
        I("ID_BROWSE_UP", folder() + arrow(8, 12, 8, 5.5, "u", BLUE)),
    ]),
    ("window", [
        I("ID_WINDOW_HOME", poly([(8, 1.5), (14.5, 7.5), (12.5, 7.5), (12.5, 14.5), (3.5, 14.5), (3.5, 7.5), (1.5, 7.5)], WHITE) +
          rect(6.5, 9.5, 9.5, 14.5, BLUE)),
        I("ID_WINDOW_BROWSE", folder() + frect(4, 9, 7, 12, BLUE) + frect(9, 9, 12, 12, BLUE)),
        I("ID_WINDOW_VIEW", eye()),
        I("ID_WINDOW_EDIT", pencil()),
        I("ID_WINDOW_BATCH_PROCESS", page(5.5, 1.5, 14.5, 11.5) + page(1.5, 4.5, 10.5, 14.5) + badge("right", 11.5, 11.5)),
        I("ID_WINDOW_SCREEN_CAPTURE", rect(1.5, 2.5, 14.5, 11.5, WHITE) + dashed_rect(4.5, 4.5, 11.5, 9.5, BLUE) +
          line(6, 14.5, 10, 14.5)),
        I("ID_WINDOW_NEW", window() + badge("plus")),
        I("ID_WINDOW_SWITCH", window(4.5, 1.5, 14.5, 9.5) + window(1.5, 6.5, 11.5, 14.5)),
        I("ID_WINDOW_CASCADE", window(1.5, 1.5, 10.5, 8.5) + window(3.5, 4.5, 12.5, 11.5) + window(5.5, 7.5, 14.5, 14.5)),
        I("ID_WINDOW_TILE_HORZ", window(1.5, 1.5, 14.5, 7.5) + window(1.5, 8.5, 14.5, 14.5)),
        I("ID_WINDOW_TILE_VERT", window(1.5, 1.5, 7.5, 14.5) + window(8.5, 1.5, 14.5, 14.5)),
        I("ID_WINDOW_ARRANGE", rect(1.5, 11.5, 4.5, 14.5, BLUE) + rect(6.5, 11.5, 9.5, 14.5, BLUE) + rect(11.5, 11.5, 14.5, 14.5, BLUE)),
        I("ID_WINDOW_CLOSE", window() + badge("x", 12, 12, RED)),
        I("ID_WINDOW_CLOSE_ALL", window(4.5, 1.5, 14.5, 9.5) + window(1.5, 4.5, 11.5, 12.5) + badge("x", 12, 12, RED)),
        I("ID_WINDOW_CLOSE_ALL_BUT_THIS", window(4.5, 1.5, 14.5, 9.5, PALE) + window(1.5, 4.5, 11.5, 12.5) + badge("check", 12, 12)),
    ]),
    ("layouts", [
        I("ID_WINDOW_RESET_LAYOUT", panel("left") + curved("ccw", BLUE, 10, 10, 3)),
        I("ID_WINDOW_DEFAULT_LAYOUT", panel("left") + frect(11, 6, 14, 13, PALE)),
        I("ID_WINDOW_NEW_LAYOUT", panel("left") + badge("plus")),
        I("ID_WINDOW_MANAGE_LAYOUTS", panel("left") + badge("check")),
        I("ID_WINDOW_MODE_DESKTOP", rect(1.5, 2.5, 14.5, 11.5, WHITE) + line(8, 11.5, 8, 14.5) + line(4.5, 14.5, 11.5, 14.5)),
        I("ID_WINDOW_MODE_TABLET", rrect(2.5, 1.5, 13.5, 14.5, 1.5, WHITE) + frect(4, 3, 12, 12, PALE) + circle(8, 13.25, 0.6, DARK, "none")),
        I("IDS_MENU_LAYOUT", panel("left")),
    ]),
    ("help", [
        I("ID_ONLINE_MANUAL", path("M 8,3.5 Q 4.5,1.5 1.5,2.5 L 1.5,13.5 Q 4.5,12.5 8,14.5 Q 11.5,12.5 14.5,13.5 L 14.5,2.5 Q 11.5,1.5 8,3.5 Z", WHITE) +
          line(8, 3.5, 8, 14.5) + line(3.5, 6, 6, 6.5, BLUE) + line(10, 6.5, 12.5, 6, BLUE)),
        I("ID_QUICK_START_GUIDE", path("M 8,3.5 Q 4.5,1.5 1.5,2.5 L 1.5,13.5 Q 4.5,12.5 8,14.5 Q 11.5,12.5 14.5,13.5 L 14.5,2.5 Q 11.5,1.5 8,3.5 Z", WHITE) +
          line(8, 3.5, 8, 14.5) + poly([(3.5, 5), (3.5, 10), (6.5, 7.5)], BLUE, "none")),
        I("ID_HELP_DESIGN_CENTER", rect(1.5, 1.5, 14.5, 14.5, WHITE) + circle(6, 6, 2.5, BLUE) + rect(8.5, 8.5, 12.5, 12.5, PALE)),
        I("ID_HELP_SUPPORT", path("M 2.5,10 L 2.5,8 A 5.5,5.5 0 0 1 13.5,8 L 13.5,10", "none") +
          rrect(1.5, 8.5, 4.5, 13.5, 1, BLUE) + rrect(11.5, 8.5, 14.5, 13.5, 1, BLUE)),
        I("ID_HELP_VISIT_PRODUCT_HOMEPAGE", circle(8, 8, 6.5, WHITE) + ellipse(8, 8, 3, 6.5) + line(1.5, 8, 14.5, 8) +
          line(2.5, 5, 13.5, 5, LIGHT) + line(2.5, 11, 13.5, 11, LIGHT) + circle(8, 8, 6.5, "none", BLUE)),
        I("ID_HELP_BREVANTA_BROWSER", window() + circle(8, 9.5, 2.5, BLUE)),
        I("ID_APP_ABOUT", circle(8, 8, 6.5, BLUE) + frect(7.25, 7, 8.75, 12, WHITE) + frect(7.25, 4, 8.75, 5.5, WHITE)),
        I("IDS_DISPLAY_LANGUAGE", rrect(1.5, 2.5, 10.5, 9.5, 1, WHITE) + rrect(5.5, 6.5, 14.5, 13.5, 1, BLUE) +
          line(4, 5, 8, 5) + line(6, 5, 6, 8) + line(8.5, 11.5, 12, 9, WHITE)),
        I("ID_LINK_TOLLIVAR", circle(8, 8, 6.5, WHITE) + line(5, 11, 10.5, 5.5, BLUE) + pline([(6.5, 5.5), (10.5, 5.5), (10.5, 9.5)], BLUE)),
    ]),
]


# ---------------------------------------------------------------- output

# Room around each glyph while it is drawn: a stroke reaching past its cell's edge lands
# there and is cut off, never in the next cell, where it showed as a stray mark beside
# that cell's icon.
MARGIN = 8


def render_strip(icons):
    width = CELL * len(icons)
    pitch = CELL + 2 * MARGIN
    mvg = "stroke-linecap round stroke-linejoin round "
    for i, (_, drawing) in enumerate(icons):
        mvg += f"push graphic-context translate {i * pitch + MARGIN},{MARGIN} scale 2,2 {drawing} pop graphic-context "
    drawn = subprocess.run(["convert", "-size", f"{pitch * len(icons)}x{pitch}", "xc:none", "-draw", mvg, "-depth", "8",
                            "rgba:-"], check=True, stdout=subprocess.PIPE).stdout
    if len(drawn) != pitch * len(icons) * pitch * 4:
        raise SystemExit(f"convert returned {len(drawn)} bytes for a strip of {len(icons)} cells")
    raw = bytearray()
    for y in range(CELL):
        for i in range(len(icons)):
            start = ((y + MARGIN) * pitch * len(icons) + i * pitch + MARGIN) * 4
            raw += drawn[start:start + CELL * 4]
    return width, halo(width, bytes(raw))


def halo(width, rgba):
    """A pale, half-clear rim around the dark strokes, inside each cell: on a light
    skin it vanishes into the face, on a dark one it keeps the outlines visible."""
    out = bytearray(rgba)

    def dark_at(x, y):
        r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
        return a >= 160 and 3 * r + 6 * g + b < 1100

    for y in range(CELL):
        for x in range(width):
            if rgba[(y * width + x) * 4 + 3] != 0:
                continue
            cell = x // CELL
            near = False
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= ny < CELL and nx // CELL == cell and 0 <= nx < width and dark_at(nx, ny):
                        near = True
            if near:
                out[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes((0xF4, 0xF6, 0xFA, 0xB0))
    return bytes(out)


def write_bmp(path_name, width, height, rgba):
    # Bottom-up rows of BGRA; clear pixels keep the outline colour so scaling blends
    # toward it rather than toward black.
    dark = bytes([0x48, 0x40, 0x3B])
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            row += (dark + b"\x00") if a == 0 else bytes([b, g, r, a])
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path_name, "wb") as f:
        f.write(header + info + pixels)


def known_names(root):
    names = set()
    with open(os.path.join(root, "resources/identifiers.tsv"), encoding="utf-8") as f:
        for row in f:
            if row.startswith("#"):
                continue
            names.add(row.split("\t", 1)[0])
    return names


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "app/res/icons")
    os.makedirs(out_dir, exist_ok=True)
    if len(STRIPS) != 29:
        raise SystemExit(f"{len(STRIPS)} strips; the frame loads 29")
    names = known_names(root)
    seen = set()
    for _, icons in STRIPS:
        for name, _ in icons:
            if name not in names:
                raise SystemExit(f"{name} is not in resources/identifiers.tsv")
            if name in seen:
                raise SystemExit(f"{name} appears twice")
            seen.add(name)
    rc = ["// Written by scripts/make_icon_art.py: the command icon strips, 32 x 32 cells.", ""]
    table = []
    for index, (topic, icons) in enumerate(STRIPS):
        number = FIRST_BITMAP + index
        width, rgba = render_strip(icons)
        write_bmp(os.path.join(out_dir, f"{topic}.bmp"), width, CELL, rgba)
        rc.append(f'{number} BITMAP "res/icons/{topic}.bmp"')
        table.append((topic, number, [name for name, _ in icons]))
    with open(os.path.join(out_dir, "icons.rc"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(rc) + "\n")
    cpp = ["// Written by scripts/make_icon_art.py: which command each cell of the icon strips shows.",
           '#include "app/mainframe/core/icon_strips.h"', "", "#include <iterator>", "", '#include "resources/resource_ids.h"', "",
           "namespace MainFrameModel {", "", "namespace {", ""]
    for topic, _, ids in table:
        cpp.append(f"const std::int32_t k_{topic}[] = {{")
        line_text = "   "
        for name in ids:
            piece = f" {name},"
            if len(line_text) + len(piece) > 118:
                cpp.append(line_text)
                line_text = "   "
            line_text += piece
        cpp.append(line_text)
        cpp.append("};")
    cpp += ["", "const Window::cIconStrip kStrips[] = {"]
    for topic, number, ids in table:
        cpp.append(f"    {{{number}, kIconCellWidth, k_{topic}, std::int32_t(std::size(k_{topic})), 4}},")
    cpp += ["};", "", "}  // namespace", "",
            "const Window::cIconStrip* IconStrips() { return kStrips; }",
            "std::int32_t IconStripCount() { return std::int32_t(std::size(kStrips)); }", "",
            "}  // namespace MainFrameModel", ""]
    with open(os.path.join(root, "app/mainframe/core/icon_strips.cpp"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(cpp))
    print(f"{len(STRIPS)} strips, {len(seen)} icons")


if __name__ == "__main__":
    sys.exit(main())
