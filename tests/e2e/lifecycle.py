"""End to end: the real program starts with its window named NewDocument
and ends at once, with exit code 0 and no question, by every close road;
without a display it says so and ends with exit code 1."""

import os
import signal
import subprocess
import sys
import tempfile
import unittest

from xsession import XSession

PROGRAM = None


class Lifecycle(unittest.TestCase):
    def setUp(self):
        self.session = XSession()

    def tearDown(self):
        self.session.close()

    def start_with_unsaved_text(self):
        process = self.session.start(PROGRAM)
        window = self.session.wait_for_window("NewDocument")
        self.session.xdotool("type", "unsaved words")
        return process, window

    def assert_ends_cleanly(self, process):
        try:
            _, errors = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            self.fail("the program did not end")
        self.assertEqual(process.returncode, 0, errors)

    def test_window_manager_close_ends_at_once(self):
        process, window = self.start_with_unsaved_text()
        self.session.request_close(window)
        self.assert_ends_cleanly(process)

    def test_exit_in_the_menu_ends_at_once(self):
        process, window = self.start_with_unsaved_text()
        geometry = dict(line.split("=") for line in
                        self.session.xdotool("getwindowgeometry", "--shell", str(window)).split())
        left, top = int(geometry["X"]), int(geometry["Y"])
        before = self.session.visible_windows_checked()
        self.session.xdotool("mousemove", str(left + 20), str(top + 10), "click", "1")
        self.session.wait_for_new_window(before)  # the file menu is open
        # "Выход" is the last row of the file menu: reach it from the keyboard.
        self.session.xdotool("key", "Up", "Return")
        self.assert_ends_cleanly(process)

    def test_termination_signals_take_the_close_road(self):
        for sent in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sent.name):
                process, _ = self.start_with_unsaved_text()
                process.send_signal(sent)
                self.assert_ends_cleanly(process)

    def test_without_a_display_it_says_so_and_ends_with_code_1(self):
        env = dict(self.session.env)
        env["DISPLAY"] = ":65000"  # no server there
        env.pop("WAYLAND_DISPLAY", None)
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([PROGRAM], env=env, cwd=folder, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True, timeout=30)
            self.assertEqual(result.returncode, 1)
            self.assertIn("listok: cannot start", result.stderr)
            self.assertEqual(os.listdir(folder), [], "no core dump or other file is left")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
