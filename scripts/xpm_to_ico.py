#!/usr/bin/env python3
"""Turns an XPM picture (as C source) into a Windows .ico file holding one
32-bit BGRA image, with the "None" colour transparent.

Usage: xpm_to_ico.py PICTURE.xpm ICON.ico
"""

import re
import struct
import sys


def read_xpm(path):
    """The width, height and rows of RGBA tuples of an XPM picture."""
    with open(path, encoding="ascii") as source:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', source.read())
    width, height, colours, chars = (int(field) for field in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, rest = line[:chars], line[chars:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            palette[key] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
        else:
            raise ValueError(f"{path}: colour {value!r} is not #RRGGBB or None")
    rows = []
    for line in strings[1 + colours:1 + colours + height]:
        rows.append([palette[line[i:i + chars]] for i in range(0, width * chars, chars)])
    if len(rows) != height or any(len(row) != width for row in rows):
        raise ValueError(f"{path}: the picture is not {width}x{height}")
    return width, height, rows


def icon_bytes(width, height, rows):
    """An .ico file: the directory, then one bitmap (BGRA rows bottom up and
    the 1-bit AND mask, set where the picture is transparent)."""
    pixels = b"".join(struct.pack("BBBB", b, g, r, a) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, alpha) in enumerate(row):
            if alpha == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, rows = read_xpm(sys.argv[1])
    with open(sys.argv[2], "wb") as icon:
        icon.write(icon_bytes(width, height, rows))


if __name__ == "__main__":
    main()
