#!/usr/bin/env python3
"""The resources the application-resource tests read from their own executable:
bitmaps of every kind the loader meets (and damaged ones) and language texts in
each encoding. Written as a compiled resource file, since some are damaged on
purpose and a resource script could not say so.

    python3 make_test_resources.py OUT.res
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
from res_file import RT_BITMAP, res_bytes  # noqa: E402

# Kept in step with tests/app/app_resources_win_test.cpp.
BOTTOM_UP_24 = 9001
SIXTEEN_BIT = 9002
EIGHT_BIT = 9003
CORE_HEADER = 9004
STRIP_200x20 = 9005
SHORT_ROWS = 9006

KOREAN_LINE = 'ID_X\t"\uc5f4\uae30"\r\n'


def info(width, height, bits, header_size=40, colours=0):
    return struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, 0, 0, 0, 0, colours, 0)


def rows24(width, height, pixel):
    """Rows in stored order; pixel(x, i) gives (b, g, r) of stored row i."""
    row_bytes = (width * 3 + 3) // 4 * 4
    out = bytearray()
    for i in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(pixel(x, i))
        out += row + b"\0" * (row_bytes - len(row))
    return bytes(out)


def main(path):
    bitmaps = {
        # B = 3x, G = 10 * stored row, R = 77; stored bottom-up.
        BOTTOM_UP_24: info(64, 16, 24) + rows24(64, 16, lambda x, i: (3 * x, 10 * i, 77)),
        # Top-down, the pixels 0xFFFF and 0xF800.
        SIXTEEN_BIT: info(2, -1, 16) + struct.pack("<HH", 0xFFFF, 0xF800),
        EIGHT_BIT: info(4, 2, 8, colours=2) + b"\0\0\0\0\xff\xff\xff\0" + bytes(8),
        CORE_HEADER: struct.pack("<IHHHH", 12, 2, 2, 1, 24) + bytes(16),
        # Ten blocks of 20 x 20, block k with R = 20k, G = 255 - 20k, B = 7.
        STRIP_200x20: info(200, 20, 24) + rows24(200, 20, lambda x, i: (7, 255 - 20 * (x // 20), 20 * (x // 20))),
        SHORT_ROWS: info(4, 4, 24) + bytes(10),
    }
    resources = [(RT_BITMAP, number, data, 0) for number, data in bitmaps.items()]
    resources += [
        ("Language", "TestUtf8", b"\xef\xbb\xbf" + KOREAN_LINE.encode("utf-8"), 0),
        ("Language", "TestUtf16", b"\xff\xfe" + KOREAN_LINE.encode("utf-16-le"), 0),
        ("Language", "TestUtf16Big", b"\xfe\xff" + KOREAN_LINE.encode("utf-16-be"), 0),
        ("Language", "TestEmpty", b"", 0),
    ]
    data = res_bytes(resources)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
