"""Writes an uncompressed Windows bitmap for the art scripts."""
import struct


def bmp_bytes(width, height, bits, pixels):
    """The file's bytes: `pixels` are the rows bottom-up, each padded to 4 bytes."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def write_bmp(path, width, height, bits, pixels):
    with open(path, "wb") as out:
        out.write(bmp_bytes(width, height, bits, pixels))
