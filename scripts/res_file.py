"""Writes compiled resource files (.res) for the resource compiler to turn into an object.

Used where a resource script cannot say what is needed: resource names outside ASCII
(the Korean language resource is named by the language's own name) and raw resource
bytes that tests build on purpose.
"""
import struct

RT_BITMAP = 2
RT_RCDATA = 10
MOVEABLE_PURE_DISCARDABLE = 0x1030


def _id(value):
    """A resource type or name: an ordinal or a string, upper-cased as the
    resource compiler stores names (lookups compare without case)."""
    if isinstance(value, int):
        return struct.pack("<HH", 0xFFFF, value)
    return (value.upper() + "\0").encode("utf-16-le")


def _pad4(data):
    return data + b"\0" * (-len(data) % 4)


def res_bytes(resources):
    """resources: iterable of (type, name, data bytes, language id)."""
    out = bytearray()
    # Every .res starts with an empty entry.
    out += struct.pack("<II", 0, 32) + _id(0) + _id(0) + struct.pack("<IHHII", 0, 0, 0, 0, 0)
    for rtype, name, data, language in resources:
        header = _pad4(_id(rtype) + _id(name)) + struct.pack(
            "<IHHII", 0, MOVEABLE_PURE_DISCARDABLE, language, 0, 0)
        out += struct.pack("<II", len(data), 8 + len(header)) + header
        out += _pad4(bytes(data))
    return bytes(out)
