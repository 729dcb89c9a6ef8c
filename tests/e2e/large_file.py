"""End to end: a file of tens of megabytes through the real program. It opens
(any progress window that shows is painted and goes away), takes a line typed
at its very end, and saves back byte for byte with that line. The window
manager's close, asked for while the progress window is up, waits for the
work: the program ends with exit code 0 once the file is read, or once every
byte is written."""

import os
import random
import signal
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

    def open_files(self):
        """The names of the files the program has open."""
        folder = f"/proc/{self.process.pid}/fd"
        names = []
        for descriptor in os.listdir(folder):
            try:
                names.append(os.readlink(os.path.join(folder, descriptor)))
            except FileNotFoundError:
                pass  # closed while looked at
        return names

    def close_during_the_work(self, working):
        """Once the program has a file open that `working` accepts (the work
        has begun), stops it for longer than the progress window waits to
        show, asks the window manager's close of the main window meanwhile
        and lets it go on: the request is read with the progress window up
        and the work unfinished. Returns the exit code."""
        deadline = time.time() + 60
        while not any(working(name) for name in self.open_files()):
            self.assertLess(time.time(), deadline, "the work did not begin")
        os.kill(self.process.pid, signal.SIGSTOP)
        try:
            time.sleep(0.4)
            self.session.request_close(self.window)
        finally:
            os.kill(self.process.pid, signal.SIGCONT)
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end after the close request")

    def test_a_close_during_open_ends_the_program_after_the_file_is_read(self):
        path = os.path.join(self.folder, "large.txt")
        self.name_in_dialog("ctrl+o", "large.txt")
        self.assertEqual(self.close_during_the_work(lambda name: name == path), 0)

    def test_a_close_during_save_ends_the_program_after_every_byte_is_written(self):
        self.name_in_dialog("ctrl+o", "large.txt")
        self.progress_windows_until_caption(os.path.join(self.folder, "large.txt"))
        self.session.wait_for_focus(self.window)
        self.name_in_dialog("ctrl+s", "copy.txt")
        # The new text goes to a temporary file beside the old one first.
        temporary = os.path.join(self.folder, ".listok-")
        self.assertEqual(self.close_during_the_work(lambda name: name.startswith(temporary)), 0)
        with open(os.path.join(self.folder, "copy.txt"), "rb") as copy:
            self.assertTrue(copy.read() == self.text, "the saved copy is not the whole text")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
