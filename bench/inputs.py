"""The benchmark's input files, generated afresh in a temporary folder so
that every figure of one run is measured on the same bytes.

Typical text: words, one in five Cyrillic, now and then a comma or a full
stop, lines of 40 to 100 characters, UTF-8. The same lines make every file;
only the line break (or its absence) and the size differ.

Text shapes: files of one size whose text has no space to cut a chunk
after, or lines of nothing, each compared with words of the same size."""

import base64
import os
import random

MiB = 1 << 20
DESCRIPTION = "typical text: words, one in five Cyrillic, lines of 40 to 100 characters, UTF-8"

LATIN = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua enim ad minim veniam quis nostrud "
         "exercitation ullamco laboris nisi aliquip ex ea commodo consequat 2024 17").split()
CYRILLIC = ("съешь же ещё этих мягких французских булок да выпей чаю широкая электрификация "
            "южных губерний даст мощный толчок подъёму сельского хозяйства").split()

# Lines are made once per run, enough that a file of 10 MiB repeats no stretch
# of them in a way a cache could profit from.
_LINE_POOL_BYTES = 4 * MiB


def _lines():
    rng = random.Random(1)
    lines, size = [], 0
    while size < _LINE_POOL_BYTES:
        target, words = rng.randint(40, 100), []
        length = 0
        while length < target:
            word = rng.choice(CYRILLIC if rng.random() < 0.2 else LATIN)
            if rng.random() < 0.08:
                word += rng.choice(",.")
            words.append(word)
            length += len(word) + 1
        line = " ".join(words).encode()
        lines.append(line)
        size += len(line) + 2
    return lines


def _write(path, lines, separator, size):
    """Writes whole lines, each followed by `separator`, until the file
    holds `size` bytes or would pass it. With an empty separator the lines
    are joined by spaces into one line."""
    pool = (separator or b" ").join(lines) + (separator or b" ")
    with open(path, "wb") as file:
        written = 0
        while written + len(pool) <= size:
            file.write(pool)
            written += len(pool)
        rest = pool[:size - written]
        cut = rest.rfind(separator or b" ") + len(separator or b" ")
        file.write(rest[:cut] if separator else rest[:cut - 1])


# name -> (size, line break); the names are what the table calls the files.
FILES = {
    "text-1MiB": (1 * MiB, b"\r\n"),
    "text-10MiB": (10 * MiB, b"\r\n"),
    "text-100MiB": (100 * MiB, b"\r\n"),
    "text-1GiB": (1024 * MiB, b"\r\n"),
    "lf-10MiB": (10 * MiB, b"\n"),
    "one-line-10MiB": (10 * MiB, b""),
}


def _whole_lines(text, separator, size):
    """`text` up to and with the last `separator` that ends within `size`."""
    return text[:text.rfind(separator, 0, size) + len(separator)]


def _joined(lines, separator, size):
    """The typical lines, each followed by `separator`, repeated to `size`."""
    pool = separator.join(lines) + separator
    return _whole_lines(pool * (size // len(pool) + 1), separator, size)


def _csv(size):
    """Rows such as 0000001,1.01,field1,ABCDEF with CR LF: no space anywhere."""
    rows, total, number = [], 0, 1
    while total < size:
        row = b"%07d,%d.%02d,field%d,ABCDEF\r\n" % (number, (number - 1) % 9 + 1, number % 100, number % 10)
        rows.append(row)
        total += len(row)
        number += 1
    return _whole_lines(b"".join(rows), b"\r\n", size)


def _bare_line_feeds(size):
    """Half the size in LF bytes: Open makes each a CR LF, so the text
    opened is as large as the others."""
    return b"\n" * (size // 2)


def _base64_line(size):
    """Base64 of random bytes on one line, no line break at all."""
    raw = random.Random(2).randbytes(size // 4 * 3 + 3)
    return base64.b64encode(raw)[:size]


def _han(size):
    """Chinese text in UTF-8 without spaces: lines of 20 to 60 characters
    of the common range, a full-width comma now and then, each line ended by
    a full stop and CR LF."""
    rng = random.Random(3)
    pool = [chr(code) for code in range(0x4E00, 0x4E00 + 3000)]
    lines, total = [], 0
    while total < size:
        characters = rng.choices(pool, k=rng.randint(20, 60))
        for at in range(7, len(characters), rng.randint(7, 15)):
            characters[at] = "\uff0c"
        line = ("".join(characters) + "\u3002\r\n").encode()
        lines.append(line)
        total += len(line)
    return _whole_lines(b"".join(lines), b"\r\n", size)


# name -> (what the table calls it, the text for the typical lines and a
# size); words first, the reference the others are compared with.
SHAPES = {
    "words": ("words with spaces", lambda lines, size: _joined(lines, b"\r\n", size)),
    "csv": ("CSV rows without spaces", lambda lines, size: _csv(size)),
    "lf": ("bare LFs, half as many bytes (CR LF once in)", lambda lines, size: _bare_line_feeds(size)),
    "base64": ("base64 on one line", lambda lines, size: _base64_line(size)),
    "han": ("Han text without spaces", lambda lines, size: _han(size)),
    "cr": ("lines ended by lone CRs", lambda lines, size: _joined(lines, b"\r", size)),
}


def generate_shapes(folder, size):
    """Writes one file of about `size` bytes per text shape into `folder`;
    returns shape -> path, in the order of SHAPES."""
    lines = _lines()
    paths = {}
    for shape, (_, make) in SHAPES.items():
        paths[shape] = os.path.join(folder, f"shape-{shape}.txt")
        with open(paths[shape], "wb") as file:
            file.write(make(lines, size))
    os.sync()
    return paths


def generate(folder, names):
    """Writes the named files into `folder`; returns name -> path."""
    lines = _lines()
    paths = {}
    for name in names:
        size, separator = FILES[name]
        paths[name] = os.path.join(folder, name + ".txt")
        _write(paths[name], lines, separator, size)
    os.sync()  # write-back of hundreds of MB must not run during the measurements
    return paths
