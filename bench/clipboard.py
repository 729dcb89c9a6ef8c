#!/usr/bin/python3
"""Paste and copy of a large text between the real program and another one,
measured from outside under a private Xvfb: nothing in the program is
instrumented.

The other program is xclip. Each run measures, on the same words:
- X's own transfer: one xclip owns the CLIPBOARD, another reads it (xclip -o);
  the floor for every figure below;
- paste: xclip owns the CLIPBOARD, Ctrl+V goes to Listok (xdotool), and the
  clock stops at Listok's next paint of its text area, told by the X DAMAGE
  extension (a drawing of at least a text area's size, so the caret's blink
  does not count);
- read: Ctrl+A and Ctrl+Insert in Listok, then xclip -o reads the
  CLIPBOARD; its bytes must be the words pasted (Listok serves each line
  break as LF), so a paste that took less or other text fails the run;
- the same two for the primary selection: xclip -o -selection primary reads
  what Ctrl+A selected, and a middle click pastes what another xclip holds.

    bench/clipboard.py [--size MiB] [--runs N] [--program path]"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom
from Xlib.ext import damage
from Xlib.protocol import request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import inputs  # noqa: E402
from table import Table, duration, mib  # noqa: E402
from xsession import XSession  # noqa: E402

MiB = 1 << 20
TIMEOUT = 60
# A paint of at least this size is the text area's, not the caret's.
AREA_WIDTH = 200
AREA_HEIGHT = 100
# The order measure() reports in, with what the table calls each figure.
FIGURES = {
    "x_transfer": "X's own transfer, xclip to xclip (the floor)",
    "paste_clipboard": "Paste from xclip's CLIPBOARD (Ctrl+V) to the next paint",
    "read_clipboard": "xclip reading what Listok copied (Ctrl+Insert)",
    "paste_primary": "Paste from xclip's PRIMARY (middle click) to the next paint",
    "read_primary": "xclip reading Listok's PRIMARY (the text selected)",
}


def words(size):
    """The benchmark's typical lines, LF after each, as a program other than
    Listok puts text on the clipboard."""
    return inputs._joined(inputs._lines(), b"\n", size)


class Clipboards:
    """Xvfb with Listok in it, and xclip on either side of it."""

    def __init__(self, program):
        self.session = XSession()
        self.session.env["LC_ALL"] = "C.UTF-8"
        self.x = self.session.x
        self.atoms = {"CLIPBOARD": self.x.intern_atom("CLIPBOARD"), "PRIMARY": Xatom.PRIMARY}
        self.owner = None
        self.log = tempfile.TemporaryFile()
        self.program = subprocess.Popen([os.path.abspath(program)], env=self.session.env, cwd=self.session.home,
                                        stdout=self.log, stderr=self.log)
        self.window_id = self.session.wait_for_window("NewDocument")
        self.session.wait_for_focus(self.window_id)
        if not self.x.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.x.damage_query_version()
        window = self.x.create_resource_object("window", self.window_id)
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        geometry = window.get_geometry()
        self.centre = (geometry.width // 2, geometry.height // 2)
        self.x.sync()

    def close(self):
        self.stop_owner()
        try:
            self.session.close_program(self.program, self.window_id)
        finally:
            self.log.close()
            self.session.close()

    def key(self, *keys):
        self.session.xdotool("key", "--clearmodifiers", *keys)

    # ---- selection owners ----

    def owner_of(self, selection):
        owner = self.x.get_selection_owner(self.atoms[selection])
        return owner if isinstance(owner, int) else owner.id

    def taken_by_next_owner(self, selection, action):
        """Takes `selection` from its owner, runs `action` and waits until
        someone (the program `action` asked to) owns it again."""
        request.SetSelectionOwner(display=self.x.display, window=X.NONE, selection=self.atoms[selection],
                                  time=X.CurrentTime)
        self.x.sync()
        action()
        deadline = time.monotonic() + TIMEOUT
        while self.owner_of(selection) == X.NONE:
            if time.monotonic() > deadline:
                raise RuntimeError(f"nobody took the {selection} selection")
            time.sleep(0.005)

    def own(self, selection, text):
        """An xclip in the foreground owns `selection` with `text` until the next."""
        self.stop_owner()

        def start():
            self.owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", selection.lower()],
                                          env=self.session.env, stdin=subprocess.PIPE,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.owner.stdin.write(text)
            self.owner.stdin.close()
        self.taken_by_next_owner(selection, start)

    def stop_owner(self):
        if self.owner is not None:
            self.owner.kill()
            self.owner.wait()
            self.owner = None

    def timed_read(self, selection):
        """Seconds for xclip to read `selection` whole, and the bytes it read.
        They go to a file: a pipe to this script would take longer than X."""
        with tempfile.TemporaryFile(dir=self.session.home) as output:
            start = time.monotonic()
            done = subprocess.run(["xclip", "-o", "-selection", selection.lower()], env=self.session.env,
                                  stdout=output, stderr=subprocess.PIPE, timeout=TIMEOUT)
            seconds = time.monotonic() - start
            if done.returncode != 0:
                raise RuntimeError(f"xclip -o failed: {done.stderr.decode(errors='replace').strip()}")
            output.seek(0)
            return seconds, output.read()

    # ---- Listok's paints ----

    def drain(self):
        """Forgets the paints so far (the caret's, an earlier step's)."""
        time.sleep(0.05)
        while self.x.pending_events():
            self.x.next_event()

    def wait_for_text_area_paint(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if not self.x.pending_events():
                select.select([self.x.fileno()], [], [], 0.05)
                if not self.x.pending_events():
                    continue
            event = self.x.next_event()
            if (event.type == self.x.extension_event.DamageNotify and event.drawable.id == self.window_id
                    and event.area.width >= AREA_WIDTH and event.area.height >= AREA_HEIGHT):
                return time.monotonic()
        raise RuntimeError(f"Listok painted no text within {TIMEOUT} s")

    def timed_paste(self, action):
        """Seconds from `action` (the paste's key or click) to the next paint."""
        self.drain()
        start = time.monotonic()
        action()
        return self.wait_for_text_area_paint() - start

    # ---- Listok's text ----

    def new_document(self):
        """An empty text and no undo history (Ctrl+N), so that runs do not
        pile up memory."""
        self.key("ctrl+n")
        self.drain()

    def select_all(self):
        """Ctrl+A, which also makes Listok the primary selection's owner."""
        self.taken_by_next_owner("PRIMARY", lambda: self.key("ctrl+a"))

    def copy(self):
        self.taken_by_next_owner("CLIPBOARD", lambda: self.key("ctrl+Insert"))


def check(label, read, expected):
    if read != expected:
        raise RuntimeError(f"{label}: xclip read {len(read)} bytes, not the {len(expected)} bytes pasted")


def one_run(clipboards, text):
    """Seconds of each figure, measured once."""
    c = clipboards
    times = {}
    c.own("CLIPBOARD", text)
    times["x_transfer"], read = c.timed_read("CLIPBOARD")
    check("X's own transfer", read, text)

    c.new_document()
    times["paste_clipboard"] = c.timed_paste(lambda: c.key("ctrl+v"))
    c.stop_owner()
    c.select_all()
    c.copy()
    times["read_clipboard"], read = c.timed_read("CLIPBOARD")
    check("Paste and copy", read, text)
    times["read_primary"], read = c.timed_read("PRIMARY")
    check("The primary selection", read, text)

    c.new_document()
    c.own("PRIMARY", text)
    c.session.xdotool("mousemove", "--window", str(c.window_id), str(c.centre[0]), str(c.centre[1]))
    times["paste_primary"] = c.timed_paste(lambda: c.session.xdotool("click", "2"))
    c.stop_owner()
    c.select_all()
    c.copy()
    _, read = c.timed_read("CLIPBOARD")
    check("Middle-click paste", read, text)
    c.new_document()
    return times


def measure(program, size, runs):
    """Runs `program` (the Release listok) under a private Xvfb; after one
    run to warm the caches, `runs` runs of `size` bytes of words. Returns
    figure -> median seconds, for the figures in FIGURES."""
    text = words(size)
    clipboards = Clipboards(program)
    try:
        one_run(clipboards, text)
        results = [one_run(clipboards, text) for _ in range(runs)]
    finally:
        clipboards.close()
    return {figure: statistics.median(result[figure] for result in results) for figure in FIGURES}


def add_rows(table, figures):
    """The figures as table rows: each against 2 x X's transfer + 0.2 s of
    the same run."""
    floor = figures["x_transfer"]
    target = 2 * floor + 0.2
    for figure, label in FIGURES.items():
        seconds = figures[figure]
        if figure == "x_transfer":
            table.add(label, duration(seconds))
        else:
            table.add(label, f"{duration(seconds)} = {seconds / floor:.1f}x X's transfer",
                      f"<= 2x X's transfer + 0.2 s ({duration(target)})", seconds <= target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=32, help="MiB of words (32)")
    parser.add_argument("--runs", type=int, default=5, help="runs after the warm-up one (5)")
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build-release", "app", "listok"))
    options = parser.parse_args()
    figures = measure(options.program, options.size * MiB, options.runs)
    table = Table()
    table.section(f"Clipboard and primary selection under Xvfb, {mib(options.size * MiB)} of words, "
                  f"median of {options.runs}")
    add_rows(table, figures)
    print(table.render())


if __name__ == "__main__":
    main()
