"""End to end: a long working session, driven the way a person works.
Cycle after cycle the real program opens the file saved the cycle before
(Ctrl+O, its name, Enter), gets a line typed at its end, changes the
alignment (by shortcut or toolbar button), gets a new background colour
(through the colour dialog, opened from the toolbar or the menu) and is
saved under a new name (Ctrl+S, the name, Enter). Every step is checked on
the screen or on disk as it happens. At the end the last file holds exactly
the bytes typed, the program's memory has grown by no more than a tenth
since the first cycle, and the program ends with exit code 0.

The figures of every cycle (seconds, resident memory) go to standard
output; `ctest -V` shows them."""

import collections
import os
import sys
import time
import unittest

from xsession import ProgramInDocuments

PROGRAM = None

# 200 cycles take about three minutes on a 2-core machine (a second each);
# set LISTOK_LONG_RUN_CYCLES for a longer run by hand. The heap the program
# uses stays flat, but the resident figure still creeps up by about 10 KiB
# a cycle (pages the allocator keeps, half used), which puts 300 cycles at
# 7 to 9 % of the first cycle's figure, too near the bound to be a steady test.
CYCLES = int(os.environ.get("LISTOK_LONG_RUN_CYCLES", "200"))
# "0" skips the memory bound, for builds whose allocator keeps freed memory
# on purpose (AddressSanitizer's quarantine).
CHECK_MEMORY = os.environ.get("LISTOK_LONG_RUN_CHECK_MEMORY", "1") != "0"
MEMORY_GROWTH_LIMIT = 0.10

# The window's layout, from the form definition: the menu bar, then the
# toolbar (buttons 22 pixels wide at their stored Left), then the text area.
MENU_BAR_HEIGHT = 24
TOOLBAR_HEIGHT = 23
BUTTON_LEFT = {"left": 88, "centre": 112, "right": 136, "colour": 176}
FIRST_LINE_TOP = MENU_BAR_HEIGHT + TOOLBAR_HEIGHT + 4
FIRST_LINE_HEIGHT = 16

ALIGNMENT_KEYS = {"left": "ctrl+l", "centre": "ctrl+c", "right": "ctrl+r"}
# Every cycle changes the alignment (the toolbar button of the current one
# is greyed out, so it must change to be clickable).
ALIGNMENTS = ("left", "centre", "right")

FIRST_TEXT = b"Listok long run\r\n"


def file_name(cycle):
    return f"cycle-{cycle:04d}.txt"


def typed_line(cycle):
    return f"cycle {cycle}, typed by hand"


def colour_of(cycle):
    """A light colour (black text stays readable), different from the one
    of the cycle before."""
    return (0x80 + cycle * 37 % 128, 0x80 + cycle * 71 % 128, 0x80 + cycle * 113 % 128)


def resident_kib(pid, field="VmRSS"):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError(f"no {field} line")


def wait_until(condition, what, timeout=10):
    deadline = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() > deadline:
            raise AssertionError(f"{what} within {timeout} s")
        time.sleep(0.02)


class LongRun(ProgramInDocuments):
    def setUp(self):
        self.start_program(PROGRAM, {file_name(0): FIRST_TEXT})
        geometry = dict(line.split("=") for line in
                        self.session.xdotool("getwindowgeometry", "--shell", str(self.window)).split())
        self.width = int(geometry["WIDTH"])

    # ---- what the screen shows ---------------------------------------------

    def first_line(self):
        """The pixels of the text area's first line, inside its frame and
        left of its scroll bar."""
        return self.session.pixels(self.window, 4, FIRST_LINE_TOP, self.width - 28, FIRST_LINE_HEIGHT)

    def background(self):
        counts = collections.Counter(pixel for row in self.first_line() for pixel in row)
        return counts.most_common(1)[0][0]

    def alignment(self):
        """Where the first line's text stands: the third of the line that
        holds the middle of its inked columns."""
        rows = self.first_line()
        background = collections.Counter(pixel for row in rows for pixel in row).most_common(1)[0][0]
        inked = [x for x in range(len(rows[0])) if any(row[x] != background for row in rows)]
        if not inked:
            return None
        middle = (inked[0] + inked[-1]) / 2
        return ALIGNMENTS[min(2, int(3 * middle / len(rows[0])))]

    # ---- one step each, the way a person does it ----------------------------

    def through_dialog(self, *action, known=()):
        """Does `action`, waits for the dialog it opens to take the keyboard,
        and returns the dialog's window."""
        self.session.xdotool(*action)
        return self.session.wait_for_focus_elsewhere({self.window, *known})

    def close_dialog_with_return(self, dialog):
        self.session.xdotool("key", "Return")
        self.session.wait_for_window_gone(dialog)
        self.session.wait_for_focus(self.window)

    def open_file(self, name):
        dialog = self.through_dialog("key", "ctrl+o")
        self.session.xdotool("type", name)
        self.close_dialog_with_return(dialog)
        path = os.path.join(self.folder, name)
        wait_until(lambda: self.caption() == path, f"the caption did not become {path!r}")

    def type_line_at_end(self, line):
        self.session.xdotool("key", "ctrl+End")
        self.session.xdotool("type", line)
        self.session.xdotool("key", "Return")

    def align(self, alignment, by_toolbar):
        if by_toolbar:
            x, y = BUTTON_LEFT[alignment] + 11, MENU_BAR_HEIGHT + 11
            self.session.xdotool("mousemove", "--window", str(self.window), str(x), str(y), "click", "1")
        else:
            self.session.xdotool("key", ALIGNMENT_KEYS[alignment])
        wait_until(lambda: self.alignment() == alignment, f"the text was not aligned {alignment}")

    def open_colour_dialog(self, by_menu):
        if not by_menu:
            x, y = BUTTON_LEFT["colour"] + 11, MENU_BAR_HEIGHT + 11
            return self.through_dialog("mousemove", "--window", str(self.window), str(x), str(y), "click", "1")
        # The first menu ("Файл"), then with the arrow keys to the second
        # ("Правка") and its second item ("Фоновый цвет").
        before = self.session.visible_windows_checked()
        self.session.xdotool("mousemove", "--window", str(self.window), "20", str(MENU_BAR_HEIGHT // 2), "click", "1")
        menu = wait_until(lambda: self.session.visible_windows_checked() - before, "the menu did not open")
        return self.through_dialog("key", "Right", "Down", "Return", known={int(window) for window in menu})

    def recolour(self, colour, by_menu):
        dialog = self.open_colour_dialog(by_menu)
        # Alt+H goes to the colour's HTML field; its text is replaced by
        # the typed colour, and Enter presses OK.
        self.session.xdotool("key", "alt+h", "ctrl+a")
        self.session.xdotool("type", "#%02x%02x%02x" % colour)
        self.close_dialog_with_return(dialog)
        wait_until(lambda: self.background() == colour, f"the background did not become {colour}")

    def save_file(self, name):
        dialog = self.through_dialog("key", "ctrl+s")
        self.session.xdotool("type", name)
        self.close_dialog_with_return(dialog)
        path = os.path.join(self.folder, name)
        wait_until(lambda: self.caption() == path, f"the caption did not become {path!r}")
        with open(path, "rb") as saved:
            return saved.read()

    def settled_resident_kib(self):
        """Resident memory once it has stopped changing for half a second
        (or after five seconds): late frees and the dialogs' worker threads
        ending are counted."""
        samples = [resident_kib(self.process.pid)]
        deadline = time.time() + 5
        while time.time() < deadline:
            time.sleep(0.1)
            samples.append(resident_kib(self.process.pid))
            if len(samples) >= 6 and len(set(samples[-6:])) == 1:
                break
        return samples[-1]

    # ---- the session ----------------------------------------------------------

    def test_a_long_session_keeps_the_text_exact_and_the_memory_flat(self):
        expected = FIRST_TEXT
        reference = None
        started = time.time()
        print(f"\n{CYCLES} cycles: open, type, align, recolour, save", flush=True)
        print("cycle  seconds  VmRSS KiB   RssAnon   RssFile  RssShmem", flush=True)
        for cycle in range(1, CYCLES + 1):
            began = time.time()
            self.open_file(file_name(cycle - 1))
            line = typed_line(cycle)
            self.type_line_at_end(line)
            expected += line.encode("ascii") + b"\r\n"
            self.align(ALIGNMENTS[cycle % 3], by_toolbar=cycle % 2 == 0)
            self.recolour(colour_of(cycle), by_menu=cycle % 2 == 1)
            saved = self.save_file(file_name(cycle))
            self.assertEqual(saved, expected, f"the file saved in cycle {cycle}")
            # The folder keeps its size however long the run: the dialogs
            # list it, and a growing list would blur the memory figures.
            os.remove(os.path.join(self.folder, file_name(cycle - 1)))
            seconds = time.time() - began
            # The first cycle has used every dialog (open, colour, save)
            # and the menu once, so its settled figure is the reference.
            # Measured settled after each of the first cycles, the first
            # three lie within 0.5 % of each other: no cache that fills on
            # a dialog's first use makes the first cycle an outlier.
            memory = self.settled_resident_kib() if cycle == 1 else resident_kib(self.process.pid)
            if cycle == 1:
                reference = memory
            print(f"{cycle:5d}  {seconds:7.2f}  {memory:9d}  {resident_kib(self.process.pid, 'RssAnon'):9d}"
                  f"  {resident_kib(self.process.pid, 'RssFile'):9d}  {resident_kib(self.process.pid, 'RssShmem'):9d}",
                  flush=True)

        final = self.settled_resident_kib()
        total = time.time() - started
        last = os.path.join(self.folder, file_name(CYCLES))
        print(f"total {total:.1f} s, {total / CYCLES:.2f} s a cycle; VmRSS after cycle 1 {reference} KiB, "
              f"at the end {final} KiB ({100 * (final - reference) / reference:+.1f} %); "
              f"last file {os.path.getsize(last)} bytes", flush=True)

        code, _ = self.session.close_program(self.process, self.window)
        with open(last, "rb") as saved:
            self.assertEqual(saved.read(), expected)
        self.log.seek(0)
        self.assertEqual(code, 0, self.log.read())
        if CHECK_MEMORY:
            self.assertLessEqual(final, reference * (1 + MEMORY_GROWTH_LIMIT),
                                 "resident memory grew by more than a tenth since the first cycle")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
