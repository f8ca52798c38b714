#!/usr/bin/env python3
"""Writes the shipped preset library, "Library/Default/<kind>/<category>/<category>.asl"
with the pictures its items name, in the preset file layout the program reads (root
"Name", then the kind's list; UTF-16LE with a byte-order mark):

  Brushes     round hard and soft tips of several sizes; picture tips (star, dots,
              chalk, leaf) as PNG beside the file
  Gradations  black-white, colour ramps, fades to transparent, a rainbow
  Fonts       a few text formats
  Shapes      stock shapes (rectangle, circle, rounded rectangle, polygon, star, arrow)
  Paths       outlined shapes without fill
  Styles      drop shadow, glow, bevel, outline and their mixes
  Frames      sliced picture frames as PNG beside the file

    python3 scripts/make_default_library.py app/res/library
"""
import math
import os
import struct
import sys
import zlib


def signed(argb):
    """A colour as the int32 the files store."""
    return argb - (1 << 32) if argb >= 1 << 31 else argb


class Node:
    """A node of the text data language: a named scalar or a list of children."""

    def __init__(self, name=None, value=None, children=None):
        self.name, self.value, self.children = name, value, children

    def text(self, depth):
        tabs = "\t" * depth
        head = tabs + (self.name + " = " if self.name else "")
        if self.children is not None:
            if not self.children:
                return head + "{}"
            inner = ",\r\n".join(c.text(depth + 1) for c in self.children)
            return head + "{\r\n" + inner + "\r\n" + tabs + "}"
        v = self.value
        if isinstance(v, bool):
            s = "true" if v else "false"
        elif isinstance(v, int):
            s = str(v)
        elif isinstance(v, float):
            s = "%.6f" % v
        else:
            s = '"' + v.replace("\\", "\\\\").replace('"', '\\"') + '"'
        return head + s


def group(name, pairs):
    """A named list from (key, value) pairs; a value may be a Node already."""
    out = []
    for key, value in pairs:
        if isinstance(value, Node):
            value.name = key
            out.append(value)
        else:
            out.append(Node(key, value))
    return Node(name, children=out)


def item(pairs):
    return group(None, pairs)


def write_category(root, kind, category, list_key, items):
    folder = os.path.join(root, kind, category)
    os.makedirs(folder, exist_ok=True)
    document = Node(children=[Node("Name", category), Node(list_key, children=items)])
    text = document.text(0) + ";\r\n"
    with open(os.path.join(folder, category + ".asl"), "wb") as out:
        out.write(b"\xff\xfe" + text.encode("utf-16-le"))
    return folder


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                  chunk(b"IEND", b""))


# ---------------------------------------------------------------- brushes

def brush(name, diameter, softness, soft_edge, kind=0, path="", distance=25, extra=()):
    pairs = [("Color", signed(0xFF000000)), ("Diameter", diameter), ("SoftnessPercent", softness),
             ("SoftEdge", soft_edge), ("BrushName", name), ("BrushType", kind), ("DotSize", 100),
             ("Distance", distance), ("BrushPath", path)]
    pairs.extend(extra)
    return item(pairs)


def tip_star(x, y, n=64):
    cx = cy = (n - 1) / 2
    a = math.atan2(y - cy, x - cx)
    r = math.hypot(x - cx, y - cy)
    edge = n * 0.47 * (0.55 + 0.45 * math.cos(5 * a)) ** 1.4
    return (0, 0, 0, 255 if r <= edge else 0)


def tip_dots(x, y, n=64):
    spots = ((14, 16, 7), (40, 12, 5), (50, 36, 8), (22, 44, 9), (34, 28, 4), (10, 54, 3), (54, 56, 4))
    for sx, sy, r in spots:
        d = math.hypot(x - sx, y - sy)
        if d <= r:
            return (0, 0, 0, int(255 * min(1.0, (r - d) / 1.5 + 0.2)))
    return (0, 0, 0, 0)


def tip_chalk(x, y, n=64):
    # A rough square: a fixed hash thins it like chalk on paper.
    inside = 6 <= x < n - 6 and 6 <= y < n - 6
    h = (x * 73856093 ^ y * 19349663) & 0xFF
    return (0, 0, 0, (150 + h % 105) if inside and h > 60 else 0)


def tip_leaf(x, y, n=64):
    u, v = (x - n / 2) / (n / 2), (y - n / 2) / (n / 2)
    # An ellipse turned by 45 degrees with a vein down its middle.
    p, q = (u + v) / math.sqrt(2), (v - u) / math.sqrt(2)
    inside = (p / 0.95) ** 2 + (q / 0.42) ** 2 <= 1
    vein = abs(q) < 0.04
    return (0, 0, 0, 255 if inside and not vein else 0)


def brushes(root):
    round_items = []
    for size in (1, 3, 5, 9, 13, 19, 27, 45, 65, 100):
        round_items.append(brush("Hard Round %d" % size, size, 1, False))
    write_category(root, "Brushes", "Basic", "Brushes", round_items)
    soft_items = []
    for size in (5, 9, 17, 27, 45, 65, 100, 200):
        soft_items.append(brush("Soft Round %d" % size, size, 100, True))
    write_category(root, "Brushes", "Soft", "Brushes", soft_items)
    tips = (("Star", tip_star, ()), ("Dots", tip_dots, (("ScatteringEnable", True), ("Scatter", 60))),
            ("Chalk", tip_chalk, ()), ("Leaf", tip_leaf, (("RotationEnable", True), ("RotationMethod", 0),
                                                          ("RotationMethodValueRandom", 180))))
    picture_items = []
    folder = os.path.join(root, "Brushes", "Pictures")
    os.makedirs(folder, exist_ok=True)
    for name, draw, extra in tips:
        write_png(os.path.join(folder, name + ".png"), 64, 64, draw)
        picture_items.append(brush(name, 64, 1, False, kind=1, path=name + ".png", distance=60, extra=extra))
    write_category(root, "Brushes", "Pictures", "Brushes", picture_items)


# ---------------------------------------------------------------- gradations

def gradation(name, colors, alphas=((0, 255), (255, 255))):
    points = [item([("Position", p), ("Color", signed(c)), ("PointType", 0)]) for p, c in colors]
    alpha_points = [item([("Position", p), ("Alpha", a)]) for p, a in alphas]
    return item([("Name", name), ("Points", Node(children=points)), ("Alphas", Node(children=alpha_points))])


def gradations(root):
    basic = [
        gradation("Black, White", ((0, 0xFF000000), (255, 0xFFFFFFFF))),
        gradation("White, Black", ((0, 0xFFFFFFFF), (255, 0xFF000000))),
        gradation("Black to Transparent", ((0, 0xFF000000), (255, 0xFF000000)), ((0, 255), (255, 0))),
        gradation("White to Transparent", ((0, 0xFFFFFFFF), (255, 0xFFFFFFFF)), ((0, 255), (255, 0))),
    ]
    write_category(root, "Gradations", "Basic", "Gradations", basic)
    colour = [
        gradation("Rainbow", ((0, 0xFFFF0000), (42, 0xFFFF8000), (85, 0xFFFFFF00), (128, 0xFF00C000),
                              (170, 0xFF0080FF), (212, 0xFF4000C0), (255, 0xFF8000C0))),
        gradation("Sunset", ((0, 0xFF301060), (110, 0xFFC02050), (190, 0xFFFF8020), (255, 0xFFFFE080))),
        gradation("Sky", ((0, 0xFF1850A0), (255, 0xFFC0E0FF))),
        gradation("Sea", ((0, 0xFF003040), (128, 0xFF008080), (255, 0xFF80E0D0))),
        gradation("Copper", ((0, 0xFF502010), (128, 0xFFE09060), (255, 0xFF602818))),
        gradation("Chrome", ((0, 0xFF404040), (100, 0xFFF0F0F0), (140, 0xFF303030), (255, 0xFFD0D0D0))),
    ]
    write_category(root, "Gradations", "Colors", "Gradations", colour)


# ---------------------------------------------------------------- text formats

def font(name, face, size, color, style=0):
    return item([("Name", name), ("Typeface", face), ("Size", float(size)), ("Width", float(size)),
                 ("Color", signed(color)), ("Style", style), ("Kerning", 0), ("Tracking", 0), ("Leading", 0)])


def fonts(root):
    write_category(root, "Fonts", "Basic", "Fonts", [
        font("Body", "Arial", 16, 0xFF000000),
        font("Heading", "Arial", 36, 0xFF000000, 1),
        font("Caption", "Tahoma", 12, 0xFF404040, 2),
        font("Title Red", "Georgia", 48, 0xFFC02020, 1),
        font("Note", "Courier New", 14, 0xFF204080),
    ])


# ---------------------------------------------------------------- shapes and paths

def stock(name, kind, corners=3, spoke=0.5, round_rate=(0.2, 0.2), filled=True, fill=0xFF4080C0, stroked=False,
          stroke=0xFF000000, width=2.0):
    return item([("Name", name), ("Shape", kind), ("CorrnerCount", corners), ("SpokeRate", spoke),
                 ("RoundRate", group(None, (("x", round_rate[0]), ("y", round_rate[1])))), ("Filled", filled),
                 ("Fill", group(None, (("Color", signed(fill)),))), ("Stroked", stroked),
                 ("Stroke", group(None, (("Color", signed(stroke)), ("Width", width), ("Join", 0), ("Cap", 0))))])


def shapes(root):
    write_category(root, "Shapes", "Basic", "Shapes", [
        stock("Rectangle", 0),
        stock("Circle", 1, fill=0xFFE04040),
        stock("Rounded Rectangle", 2, fill=0xFF40A040),
        stock("Triangle", 3, corners=3, fill=0xFFF0B020),
        stock("Hexagon", 3, corners=6, fill=0xFF8050C0),
        stock("Star", 4, corners=5, spoke=0.45, fill=0xFFFFC000),
        stock("Burst", 4, corners=12, spoke=0.7, fill=0xFFFF6020),
        stock("Arrow", 5, fill=0xFF2060C0),
    ])
    write_category(root, "Paths", "Outlines", "Shapes", [
        stock("Rectangle Outline", 0, filled=False, stroked=True),
        stock("Circle Outline", 1, filled=False, stroked=True),
        stock("Rounded Outline", 2, filled=False, stroked=True, round_rate=(0.3, 0.3)),
        stock("Star Outline", 4, corners=5, spoke=0.45, filled=False, stroked=True),
        stock("Arrow Outline", 5, filled=False, stroked=True, width=3.0),
    ])


# ---------------------------------------------------------------- layer styles

def effect(kind, pairs):
    return item([("Type", kind), ("Enabled", True)] + list(pairs))


def drop_shadow(distance=5, softness=4, color=0xB4000000, angle=45):
    return effect("DropShadow", (("Fill", group(None, (("Color", signed(color)),))), ("Distance", distance),
                                 ("Angle", angle), ("Softness", softness), ("Blending", 0)))


def glow(kind="OuterGlow", color=0xFFFFE060, width=3, softness=8):
    return effect(kind, (("Fill", group(None, (("Color", signed(color)),))), ("Width", width),
                         ("Softness", softness), ("Blending", 0)))


def bevel(style=0, size=8, depth=60, softness=2):
    return effect("BevelAndEmbos", (("Style", style), ("Size", size), ("Softness", softness), ("Depth", depth),
                                    ("DirectionInverted", False), ("LightAngle", 225), ("LightAttitude", 45),
                                    ("HighlightColor", signed(0xFFFFFFFF)), ("ShadowColor", signed(0xFF000000))))


def outline(color=0xFF000000, width=3):
    return effect("Outline", (("FillType", 0), ("Width", width),
                              ("ColorFillStyle", group(None, (("Type", "ColorFill"), ("Color", signed(color)),
                                                              ("Blending", 0))))))


def style(name, effects):
    return item([("Name", name)] + [(None, e) for e in effects])


def styles(root):
    write_category(root, "Styles", "Basic", "Styles", [
        style("Drop Shadow", [drop_shadow()]),
        style("Soft Shadow", [drop_shadow(distance=8, softness=12, color=0x80000000)]),
        style("Outer Glow", [glow()]),
        style("Inner Glow", [glow("InnerGlow", color=0xFFFFFFFF, width=2, softness=6)]),
        style("Bevel", [bevel()]),
        style("Emboss", [bevel(style=2, size=5, depth=80)]),
        style("Outline", [outline()]),
        style("White Outline", [outline(0xFFFFFFFF, 4)]),
    ])
    write_category(root, "Styles", "Mixed", "Styles", [
        style("Button", [bevel(size=6), drop_shadow(distance=3, softness=3)]),
        style("Sticker", [outline(0xFFFFFFFF, 5), drop_shadow(distance=4, softness=5)]),
        style("Neon", [glow(color=0xFF40FFFF, width=4, softness=10), outline(0xFF40FFFF, 1)]),
    ])


# ---------------------------------------------------------------- frames

def frame_picture(path, size, band, draw):
    write_png(path, size, size, lambda x, y: draw(x, y, size, band))


def plain_frame(x, y, n, band):
    d = min(x, y, n - 1 - x, n - 1 - y)
    if d >= band:
        return (0, 0, 0, 0)
    shade = 90 + int(120 * d / band)
    return (shade, int(shade * 0.75), int(shade * 0.45), 255)


def double_frame(x, y, n, band):
    d = min(x, y, n - 1 - x, n - 1 - y)
    if d >= band:
        return (0, 0, 0, 0)
    return (30, 30, 30, 255) if d < 3 or band - 4 <= d < band - 1 else (250, 250, 245, 255)


def film_frame(x, y, n, band):
    d = min(x, y, n - 1 - x, n - 1 - y)
    if d >= band:
        return (0, 0, 0, 0)
    # Sprocket holes along the band's middle.
    along = x if min(y, n - 1 - y) < band else y
    hole = band // 3 <= d < 2 * band // 3 and (along % 12) in range(3, 9)
    return (240, 240, 240, 255) if hole else (20, 20, 20, 255)


def frames(root):
    folder = os.path.join(root, "Frames", "Basic")
    os.makedirs(folder, exist_ok=True)
    entries = []
    for name, draw, band in (("Wood", plain_frame, 16), ("Passe-partout", double_frame, 20),
                             ("Film", film_frame, 18)):
        file = name + ".png"
        frame_picture(os.path.join(folder, file), 96, band, draw)
        side = lambda v: group(None, (("Left", v), ("Top", v), ("Right", v), ("Bottom", v)))
        entries.append(item([("Name", name), ("FrameType", 1), ("Stretch", False), ("InvertAlpha", False),
                             ("Blending", 0), ("Opacity", 255), ("FrameZoomPercent", 100), ("CropRect", side(band)),
                             ("Padding", side(band)), ("Path", file)]))
    write_category(root, "Frames", "Basic", "Frames", entries)


def main():
    root = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "app/res/library", "Default")
    brushes(root)
    gradations(root)
    fonts(root)
    shapes(root)
    styles(root)
    frames(root)


if __name__ == "__main__":
    main()
