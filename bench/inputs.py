"""The benchmark's input files, generated afresh in a temporary folder so
that every figure of one run is measured on the same bytes.

Typical text: words, one in five Cyrillic, now and then a comma or a full
stop, lines of 40 to 100 characters, UTF-8. The same lines make every file;
only the line break (or its absence) and the size differ."""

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
    "lf-10MiB": (10 * MiB, b"\n"),
    "one-line-10MiB": (10 * MiB, b""),
}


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
