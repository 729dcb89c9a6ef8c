#!/usr/bin/env python3
"""Check Listok's hand-drawn XPM pictures and render enlarged previews.

    python3 ui/pictures/check_pictures.py                  # check only
    python3 ui/pictures/check_pictures.py --preview DIR    # check, then write DIR/*.png

Every picture except the application icon uses a colour key: the program
treats every pixel that has the exact colour of the bottom-left pixel as
transparent.  The icon carries its own mask through the XPM colour "None".

Exit status is 0 when every picture passes and 1 otherwise.  Standard
library only: the XPM parser and the PNG writer are below.
"""

import argparse
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
MAGENTA = (0xFF, 0x00, 0xFF)
OLIVE = (0x84, 0x82, 0x00)
YELLOW = (0xFF, 0xFF, 0x00)
LIGHT_GREY = (0xC6, 0xC3, 0xC6)
NAVY_TEXT = (0x28, 0x00, 0x93)
SHADOW_GREY = (0x58, 0x56, 0x58)

# The sixteen colours an icon of the application may use.
STANDARD_16 = {
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
}

PALETTE_SQUARES = [  # color.xpm, row by row
    [(0xFF, 0x00, 0x00), (0xFF, 0xFF, 0x00), (0x00, 0x00, 0xFF)],
    [(0x84, 0x82, 0x84), WHITE, BLACK],
    [(0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF), MAGENTA],
]
PALETTE_BORDER_SILVER = (0xC0, 0xC0, 0xC0)

EXIT_COLOURS = {MAGENTA, BLACK, WHITE, (0x7B, 0x7B, 0x7B), (0x00, 0x7B, 0x7B),
                (0x00, 0xFF, 0xFF), (0xBD, 0xBD, 0xBD)}


def is_pale_blue(rgb):
    """Light, blue-tinted, not white: the shades of the new sheet's gradient."""
    r, g, b = rgb
    return b > r and b >= g and min(rgb) >= 0xA0


def is_bluish(rgb):
    """White or any colour whose blue channel dominates."""
    r, g, b = rgb
    return rgb == WHITE or (b > r and b >= g)


class Picture:
    """A parsed XPM: size, colour table and the pixel rows as colour keys."""

    def __init__(self, name, width, height, cpp, colours, rows):
        self.name = name          # the C variable name
        self.width = width
        self.height = height
        self.cpp = cpp
        self.colours = colours    # key -> (r, g, b) or None for "None"
        self.rows = rows          # list of lists of keys

    def rgb(self, row, col):
        return self.colours[self.rows[row][col]]

    def pixels(self):
        for r, row in enumerate(self.rows):
            for c, key in enumerate(row):
                yield r, c, self.colours[key]

    def used_colours(self):
        return {self.colours[k] for row in self.rows for k in row}

    def key_colour(self):
        """The colour the program keys out: that of the bottom-left pixel."""
        return self.rgb(self.height - 1, 0)

    def masked(self):
        """True when the picture carries its own mask through "None"."""
        return None in self.colours.values()

    def is_transparent(self, rgb):
        return rgb is None if self.masked() else rgb == self.key_colour()


class XpmError(Exception):
    pass


def parse_xpm(path):
    with open(path, encoding="ascii") as f:
        text = f.read()
    if not text.startswith("/* XPM */\n"):
        raise XpmError('the file must begin with the line "/* XPM */"')
    decl = re.search(r"static const char\* const (\w+)\[\] = \{", text)
    if not decl:
        raise XpmError("no 'static const char* const NAME[] = {' declaration")
    body = text[decl.end():]
    strings = re.findall(r'"([^"\\\n]*)"', body)
    tail = body[body.rfind('"') + 1:] if strings else body
    if not re.fullmatch(r"\s*,?\s*\};\s*", tail):
        raise XpmError("the array must end with '};' after the last row")
    if "\\" in body:
        raise XpmError("backslashes are not allowed in the strings")
    if not strings:
        raise XpmError("no strings in the array")

    header = strings[0].split()
    if len(header) != 4 or not all(h.isdigit() for h in header):
        raise XpmError("bad header %r, expected 'WIDTH HEIGHT NCOLOURS CPP'" % strings[0])
    width, height, ncolours, cpp = map(int, header)
    if cpp < 1:
        raise XpmError("characters per pixel must be at least 1")
    if len(strings) != 1 + ncolours + height:
        raise XpmError("expected %d colour lines and %d rows, found %d strings after the header"
                       % (ncolours, height, len(strings) - 1))

    colours = {}
    values = {}
    for line in strings[1:1 + ncolours]:
        key, rest = line[:cpp], line[cpp:].split()
        if len(key) != cpp or " " in key:
            raise XpmError("bad colour key in %r" % line)
        if len(rest) != 2 or rest[0] != "c":
            raise XpmError("colour line %r must read 'KEY c VALUE'" % line)
        value = rest[1]
        if value == "None":
            rgb = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            rgb = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
        else:
            raise XpmError("colour %r must be #RRGGBB or None" % value)
        if key in colours:
            raise XpmError("colour key %r defined twice" % key)
        if rgb in values:
            raise XpmError("keys %r and %r name the same colour" % (values[rgb], key))
        colours[key] = rgb
        values[rgb] = key

    rows = []
    for n, line in enumerate(strings[1 + ncolours:]):
        if len(line) != width * cpp:
            raise XpmError("row %d is %d characters long, expected %d" % (n, len(line), width * cpp))
        row = [line[i:i + cpp] for i in range(0, len(line), cpp)]
        unknown = set(row) - set(colours)
        if unknown:
            raise XpmError("row %d uses undefined keys %s" % (n, sorted(unknown)))
        rows.append(row)
    unused = set(colours) - {k for row in rows for k in row}
    if unused:
        raise XpmError("colour keys defined but never used: %s" % sorted(unused))
    return Picture(decl.group(1), width, height, cpp, colours, rows)


# ---------------------------------------------------------------- checks
#
# Each check takes a Picture and returns a list of problems (strings).

def colours_within(allowed, masked=False):
    """allowed is a set of colours or a predicate on a colour; "None" is
    accepted only in a masked picture."""
    def check(pic):
        test = allowed if callable(allowed) else allowed.__contains__
        bad = [c for c in pic.used_colours() if (not masked if c is None else not test(c))]
        return ["colour %s is not allowed here" % fmt(c) for c in sorted(bad, key=fmt)]
    return check


def keyed_by(colour):
    """Colour-keyed picture: bottom-left pixel has the key colour, which is
    also used elsewhere as background, and something is drawn over it."""
    def check(pic):
        key = pic.key_colour()
        if key != colour:
            return ["bottom-left pixel is %s, the transparent colour must be %s"
                    % (fmt(key), fmt(colour))]
        keyed = sum(1 for _, _, c in pic.pixels() if c == key)
        if keyed == pic.width * pic.height:
            return ["every pixel is transparent"]
        return []
    return check


def line_geometry(short_cols):
    """The alignment pictures: six black lines, nothing else."""
    long_cols = range(1, 15)

    def check(pic):
        want = set()
        for r in (2, 6, 10):
            want |= {(r, c) for c in long_cols}
        for r in (4, 8, 12):
            want |= {(r, c) for c in short_cols}
        got = {(r, c) for r, c, rgb in pic.pixels() if rgb != MAGENTA}
        problems = []
        if got - want:
            problems.append("drawn pixels off the lines at %s" % sorted(got - want)[:6])
        if want - got:
            problems.append("line pixels missing at %s" % sorted(want - got)[:6])
        not_black = sorted((r, c) for r, c in got & want if pic.rgb(r, c) != BLACK)
        if not_black:
            problems.append("line pixels not black at %s" % not_black[:6])
        return problems
    return check


def palette_grid(pic):
    """color.xpm: nine 4x4 squares separated by one-pixel black lines, a white
    border on the top and left, a silver one on the right and bottom."""
    problems = []
    starts = (1, 6, 11)
    for i, r0 in enumerate(starts):
        for j, c0 in enumerate(starts):
            cells = {pic.rgb(r, c) for r in range(r0, r0 + 4) for c in range(c0, c0 + 4)}
            want = PALETTE_SQUARES[i][j]
            if cells != {want}:
                problems.append("square %d,%d holds %s, expected only %s"
                                % (i, j, ", ".join(map(fmt, sorted(cells))), fmt(want)))
    for n in (5, 10):
        for k in range(1, 15):
            for r, c in ((n, k), (k, n)):
                if pic.rgb(r, c) != BLACK:
                    problems.append("grid line pixel %d,%d is not black" % (r, c))
    for k in range(16):
        if pic.rgb(0, k) != WHITE or pic.rgb(k, 0) != WHITE:
            problems.append("white border broken at %d" % k)
        if k and (pic.rgb(15, k) != PALETTE_BORDER_SILVER or pic.rgb(k, 15) != PALETTE_BORDER_SILVER):
            problems.append("silver border broken at %d" % k)
    return problems


def letter_height(rows):
    def check(pic):
        inked = [r for r in range(pic.height)
                 if any(pic.rgb(r, c) == BLACK for c in range(pic.width))]
        height = inked[-1] - inked[0] + 1 if inked else 0
        return [] if height == rows else ["the letter is %d rows high, expected %d" % (height, rows)]
    return check


def min_pale_blue_shades(count):
    def check(pic):
        shades = {c for c in pic.used_colours() if c is not None and is_pale_blue(c)}
        return [] if len(shades) >= count else \
            ["only %d shades of pale blue, need at least %d" % (len(shades), count)]
    return check


def rgb555(pic):
    """Every colour must survive a trip through 5 bits per channel."""
    def expand(v):
        v5 = v >> 3
        return (v5 << 3) | (v5 >> 2)
    bad = sorted(c for c in pic.used_colours() if c is not None and tuple(map(expand, c)) != c)
    return ["colour %s is not a 5-5-5 colour" % fmt(c) for c in bad]


def masked_fraction(low, high):
    """Icon: transparent through "None", for between low and high of its pixels."""
    def check(pic):
        masked = sum(1 for _, _, c in pic.pixels() if c is None)
        fraction = masked / (pic.width * pic.height)
        if not low <= fraction <= high:
            return ["%d transparent pixels (%.0f %%), expected %.0f-%.0f %%"
                    % (masked, 100 * fraction, 100 * low, 100 * high)]
        return []
    return check


PICTURES = {
    # name: (width, height, [checks])
    "new": (16, 16, [keyed_by(MAGENTA),
                     colours_within(lambda c: c in (MAGENTA, NAVY_TEXT, SHADOW_GREY) or is_bluish(c)),
                     min_pale_blue_shades(12)]),
    "open": (16, 16, [keyed_by(MAGENTA), colours_within({MAGENTA, BLACK, OLIVE, YELLOW, WHITE})]),
    "save": (16, 16, [keyed_by(MAGENTA), colours_within({MAGENTA, BLACK, OLIVE, LIGHT_GREY})]),
    "left": (16, 16, [keyed_by(MAGENTA), line_geometry(range(1, 11))]),
    "center": (16, 16, [keyed_by(MAGENTA), line_geometry(range(3, 13))]),
    "right": (16, 16, [keyed_by(MAGENTA), line_geometry(range(5, 15))]),
    "color": (16, 16, [keyed_by(WHITE), palette_grid]),
    "font": (16, 16, [keyed_by(MAGENTA), colours_within({MAGENTA, BLACK}), letter_height(11)]),
    "exit": (16, 16, [keyed_by(MAGENTA), colours_within(EXIT_COLOURS), rgb555]),
    "mainicon": (32, 32, [colours_within(STANDARD_16, masked=True), masked_fraction(0.40, 0.50)]),
}


def fmt(rgb):
    return "None" if rgb is None else "#%02X%02X%02X" % rgb


def check_all(folder):
    """Returns (pictures by name, list of (file name, problem))."""
    problems = []
    found = {f[:-4] for f in os.listdir(folder) if f.endswith(".xpm")}
    for extra in sorted(found - set(PICTURES)):
        problems.append((extra, "not a picture this program knows"))
    pictures = {}
    for name, (width, height, checks) in PICTURES.items():
        path = os.path.join(folder, name + ".xpm")
        if name not in found:
            problems.append((name, "missing"))
            continue
        try:
            pic = parse_xpm(path)
        except (XpmError, UnicodeDecodeError) as e:
            problems.append((name, str(e)))
            continue
        pictures[name] = pic
        own = []
        if pic.name != name + "_xpm":
            own.append("variable is %s, expected %s_xpm" % (pic.name, name))
        if (pic.width, pic.height) != (width, height):
            own.append("size %dx%d, expected %dx%d" % (pic.width, pic.height, width, height))
        else:
            for check in checks:
                own.extend(check(pic))
        problems.extend((name, p) for p in own)
    return pictures, problems


# ---------------------------------------------------------------- preview

def write_png(path, width, height, rows):
    """rows: list of bytes objects, 3 bytes (RGB) per pixel."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render_enlarged(pic, scale, grid):
    """Nearest-neighbour enlargement; transparent pixels show a checkerboard."""
    # A green-tinted checkerboard, so that white and the greys stand out.
    light, dark, line = (0xCC, 0xE6, 0xB4), (0xA4, 0xC8, 0x8C), (0x60, 0x60, 0x60)
    half = max(scale // 2, 1)
    out = []
    for y in range(pic.height * scale):
        row = bytearray()
        for x in range(pic.width * scale):
            rgb = pic.rgb(y // scale, x // scale)
            if pic.is_transparent(rgb):
                rgb = light if ((x // half) + (y // half)) % 2 == 0 else dark
            if grid and (x % scale == 0 or y % scale == 0):
                rgb = tuple((a + b) // 2 for a, b in zip(rgb, line))
            row += bytes(rgb)
        out.append(bytes(row))
    return out


def render_sheet(pictures, face=(0xD4, 0xD0, 0xC8)):
    """All pictures side by side at 1x, 2x and 3x over a button-face colour,
    to judge them at the size they are shown."""
    gap = 8
    scales = (1, 2, 3)
    width = gap + sum(p.width * 3 + gap for p in pictures)
    height = gap + sum(32 * s + gap for s in scales)
    canvas = [[face] * width for _ in range(height)]
    y = gap
    for s in scales:
        x = gap
        for pic in pictures:
            for py in range(pic.height * s):
                for px in range(pic.width * s):
                    rgb = pic.rgb(py // s, px // s)
                    if not pic.is_transparent(rgb):
                        canvas[y + py][x + px] = rgb
            x += pic.width * 3 + gap
        y += 32 * s + gap
    return width, height, [b"".join(bytes(p) for p in row) for row in canvas]


def write_previews(pictures, folder, scale, grid):
    os.makedirs(folder, exist_ok=True)
    written = []
    for name, pic in pictures.items():
        path = os.path.join(folder, name + ".png")
        write_png(path, pic.width * scale, pic.height * scale, render_enlarged(pic, scale, grid))
        written.append(path)
    path = os.path.join(folder, "sheet.png")
    write_png(path, *render_sheet(list(pictures.values())))
    written.append(path)
    return written


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default=HERE, help="folder with the XPM files")
    parser.add_argument("--preview", metavar="DIR", help="write enlarged PNG previews to DIR")
    parser.add_argument("--scale", type=int, default=16, help="preview enlargement (default 16)")
    parser.add_argument("--grid", action="store_true", help="draw pixel grid lines in the previews")
    args = parser.parse_args(argv)

    pictures, problems = check_all(args.dir)
    for name, pic in pictures.items():
        masked = sum(1 for _, _, c in pic.pixels() if pic.is_transparent(c))
        print("%-9s %2dx%-2d %3d colours %4d transparent pixels"
              % (name, pic.width, pic.height, len(pic.colours), masked))
    if args.preview:
        for path in write_previews(pictures, args.preview, args.scale, args.grid):
            print("wrote", path)
    for name, problem in problems:
        print("FAIL %s.xpm: %s" % (name, problem))
    failed = {name for name, _ in problems}
    print("%d passed, %d failed" % (len(set(PICTURES) - failed), len(failed)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
