"""End to end: a file of tens of megabytes through the real program. Its Open
shows the progress window, which paints while the text area takes the text,
and the text then shown saves back byte for byte."""

import os
import random
import subprocess
import sys
import time
import unittest

from Xlib import error as xerror

from xsession import ProgramInDocuments

PROGRAM = None
# Large enough for the progress window on any machine (it shows once an
# Open lasts a quarter of a second; this one lasts about a second here).
SIZE = 24 << 20


def typical_text(size):
    words = ["the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "1234", "text"]
    rng = random.Random(7)
    lines, total = [], 0
    while total < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(6, 16))).encode("ascii") + b"\r\n"
        lines.append(line)
        total += len(line)
    return b"".join(lines)


class LargeFile(ProgramInDocuments):
    def setUp(self):
        self.text = typical_text(SIZE)
        self.start_program(PROGRAM, {"large.txt": self.text})
        # The program's title, which its message windows carry.
        self.title = os.path.basename(PROGRAM)

    def name_in_dialog(self, key, name):
        self.session.xdotool("key", key)
        dialog = self.session.wait_for_focus_elsewhere({self.window})
        self.session.xdotool("type", name)
        self.session.xdotool("key", "Return")
        self.session.wait_for_window_gone(dialog)
        return dialog

    def progress_windows_until_caption(self, path, timeout=180):
        """Watches the screen until the caption names `path`; returns the
        program's message windows seen meanwhile, each with whether it
        showed more than one colour (its text was painted)."""
        seen = {}
        deadline = time.time() + timeout
        while self.caption() != path:
            self.assertLess(time.time(), deadline, f"the caption did not become {path!r}")
            for window in self.session.visible_windows_checked():
                window = int(window)
                if window == self.window:
                    continue
                try:
                    if self.session.window_name(window) != self.title:
                        continue
                    rows = self.session.pixels(window, 0, 0, 200, 40)
                except (subprocess.CalledProcessError, xerror.XError):
                    continue  # gone while looked at
                colours = {pixel for row in rows for pixel in row}
                seen[window] = seen.get(window, False) or len(colours) > 1
            time.sleep(0.02)
        return seen

    def test_a_large_open_shows_progress_and_the_text_saves_back_unchanged(self):
        self.name_in_dialog("ctrl+o", "large.txt")
        seen = self.progress_windows_until_caption(os.path.join(self.folder, "large.txt"))
        self.assertEqual(len(seen), 1, "one progress window while the file opened")
        self.assertTrue(all(seen.values()), "the progress window was painted during the Open")
        for window in seen:
            self.session.wait_for_window_gone(window)

        self.session.wait_for_focus(self.window)
        self.name_in_dialog("ctrl+s", "copy.txt")
        self.progress_windows_until_caption(os.path.join(self.folder, "copy.txt"))
        with open(os.path.join(self.folder, "copy.txt"), "rb") as copy:
            self.assertTrue(copy.read() == self.text, "the saved copy differs from the opened file")

        code, _ = self.session.close_program(self.process, self.window, timeout=30)
        self.assertEqual(code, 0)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
