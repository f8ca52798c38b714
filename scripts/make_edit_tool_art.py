#!/usr/bin/env python3
"""Cuts the edit tool bar's strips from the command icon strips.

The edit tool bar shows bitmap 2134 (one 32 x 32 cell per button, separators take
none) and one strip per drop-down group. The cells are the command icons that
scripts/make_icon_art.py draws; this script copies them, so both stay one drawing.
Two group buttons have no icon of their own and show their first variant's.

    python3 scripts/make_edit_tool_art.py        (from the checkout, after make_icon_art.py)

Writes app/res/edit_tools/*.bmp and app/res/edit_tools/edit_tools.rc.
"""
import os
import re
import struct

CELL = 32

# bitmap number, file name, commands in cell order
STRIPS = [
    (2134, "edit_tools", [
        "ID_TOOL_BROWSE", "ID_TOOL_CLIPS", "ID_TOOL_SELECT", "ID_TOOL_REGION_AUTO", "ID_TOOL_REGION_SHAPE",
        "ID_TOOL_REGION_LASSO", "ID_TOOL_TRANSFORM", "ID_TOOL_CROP", "ID_TOOL_BRUSH", "ID_TOOL_ERASER",
        "ID_TOOL_CLONE_BRUSH", "ID_TOOL_SPRAY", "ID_TOOL_FLOOD_FILL", "ID_TOOL_GRADATION_FILL", "ID_TOOL_RESTORE",
        "ID_TOOL_ENHANCE", "ID_TOOL_PATH", "ID_TOOL_LINE", "ID_TOOL_SHAPE", "ID_TOOL_TEXT", "ID_FILTER_LIST",
        "ID_TOOL_STYLE", "ID_TOOL_ZOOM", "ID_TOOL_MEASURE"]),
    (3061, "group_clips", ["ID_TOOL_CLIPS", "ID_TOOL_CHARACTERS"]),
    (153, "group_region_shape", ["ID_TOOL_REGION_RECT", "ID_TOOL_REGION_CIRCLE"]),
    (155, "group_region_lasso", ["ID_TOOL_REGION_FREE", "ID_TOOL_REGION_POLYGON"]),
    (150, "group_brush", ["ID_TOOL_BRUSH_DRAW", "ID_TOOL_BRUSH_LINE", "ID_TOOL_BRUSH_CURVE"]),
    (1305, "group_restore", ["ID_TOOL_RESTORE_SCRATCH_REMOVAL", "ID_TOOL_RESTORE_RED_EYE_REMOVAL"]),
    (1285, "group_enhance", ["ID_TOOL_ENHANCE_BURN", "ID_TOOL_ENHANCE_DODGE", "ID_TOOL_ENHANCE_BLUR",
                             "ID_TOOL_ENHANCE_SHARPEN", "ID_TOOL_ENHANCE_DESATURATE", "ID_TOOL_ENHANCE_SATURATE",
                             "ID_TOOL_ENHANCE_SMUDGE"]),
    (1304, "group_path", ["ID_TOOL_PATH_SELECT", "ID_TOOL_PATH_ADD"]),
    (1302, "group_line", ["ID_TOOL_LINE_SEGMENT", "ID_TOOL_CURVE"]),
    (1306, "group_shape", ["ID_TOOL_RECT", "ID_TOOL_CIRCLE", "ID_TOOL_ROUND_RECT", "ID_TOOL_POLYGON", "ID_TOOL_STAR",
                           "ID_TOOL_ARROW"]),
    (1308, "group_style", ["ID_TOOL_STYLE_LIST", "ID_TOOL_FRAME"]),
    (1303, "group_measure", ["ID_TOOL_DROPPER", "ID_TOOL_RULER"]),
]

# Commands without a drawn icon show another's.
STAND_IN = {"ID_TOOL_REGION_SHAPE": "ID_TOOL_REGION_RECT", "ID_TOOL_REGION_LASSO": "ID_TOOL_REGION_FREE"}


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 32:
        raise SystemExit(f"{path}: {bits}-bit, 32 expected")
    rows = abs(height)
    stride = width * 4
    pixels = []
    for y in range(rows):
        source = rows - 1 - y if height > 0 else y
        pixels.append(data[offset + source * stride:offset + (source + 1) * stride])
    return width, rows, pixels


def write_bmp(path, width, height, rows_top_down):
    pixels = b"".join(reversed(rows_top_down))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def icon_cells(root):
    """Command name -> (strip file, cell index) from the icon strips' table."""
    table = open(os.path.join(root, "app/mainframe/core/icon_strips.cpp"), encoding="utf-8").read()
    cells = {}
    for name, body in re.findall(r"const std::int32_t k_(\w+)\[\] = \{(.*?)\};", table, re.S):
        commands = [c.strip() for c in body.split(",") if c.strip()]
        for i, command in enumerate(commands):
            cells.setdefault(command, (name, i))
    return cells


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cells = icon_cells(root)
    strips = {}
    out_dir = os.path.join(root, "app/res/edit_tools")
    os.makedirs(out_dir, exist_ok=True)
    rc = ["// Written by scripts/make_edit_tool_art.py: the edit tool bar's strips, 32 x 32 cells.", ""]
    for number, name, commands in STRIPS:
        rows = [b""] * CELL
        for command in commands:
            strip, index = cells[STAND_IN.get(command, command)]
            if strip not in strips:
                strips[strip] = read_bmp(os.path.join(root, "app/res/icons", strip + ".bmp"))
            _, _, source = strips[strip]
            for y in range(CELL):
                rows[y] += source[y][index * CELL * 4:(index + 1) * CELL * 4]
        write_bmp(os.path.join(out_dir, name + ".bmp"), CELL * len(commands), CELL, rows)
        rc.append(f'{number} BITMAP "res/edit_tools/{name}.bmp"')
    with open(os.path.join(out_dir, "edit_tools.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(rc) + "\n")


if __name__ == "__main__":
    main()
