"""End to end: a file of tens of megabytes through the real program. It opens
(any progress window that shows is painted and goes away), takes a line typed
at its very end, and saves back byte for byte with that line."""

import os
import random
import subprocess
import sys
import time
import unittest

from Xlib import error as xerror

from xsession import ProgramInDocuments

PROGRAM = None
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

    def test_a_large_file_opens_takes_typing_at_its_end_and_saves_back(self):
        self.name_in_dialog("ctrl+o", "large.txt")
        seen = self.progress_windows_until_caption(os.path.join(self.folder, "large.txt"))
        self.assertLessEqual(len(seen), 1, "at most one progress window while the file opened")
        self.assertTrue(all(seen.values()), "a progress window that shows is painted")
        for window in seen:
            self.session.wait_for_window_gone(window)

        self.session.wait_for_focus(self.window)
        self.session.xdotool("key", "ctrl+End")
        self.session.xdotool("type", "end")
        self.name_in_dialog("ctrl+s", "copy.txt")
        self.progress_windows_until_caption(os.path.join(self.folder, "copy.txt"))
        with open(os.path.join(self.folder, "copy.txt"), "rb") as copy:
            self.assertTrue(copy.read() == self.text + b"end", "the saved copy is not the file with the typed end")

        code, _ = self.session.close_program(self.process, self.window, timeout=30)
        self.assertEqual(code, 0)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
