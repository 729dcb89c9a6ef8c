"""End to end with real key presses: the shortcuts work whatever keyboard
layout is active, because they match the physical key. Run with the
layouts "us,ru" (Latin and Russian groups) and "ru" alone."""

import os
import subprocess
import sys
import time
import unittest

from xsession import XSession

PROGRAM = None


class Keyboard(unittest.TestCase):
    def start(self, layout):
        self.session = XSession()
        self.layout = layout
        self.set_layout(layout)
        self.process = self.session.start(PROGRAM)
        self.window = self.session.wait_for_window("NewDocument")

    def tearDown(self):
        self.session.close_program(self.process, self.window)
        self.session.close()

    def set_layout(self, layout):
        subprocess.run(["setxkbmap", "-layout", layout], env=self.session.env, check=True)
        time.sleep(0.2)  # the program takes the new keyboard map

    def save_as(self, name, save_key):
        before = self.session.visible_windows_checked()
        self.session.xdotool("key", save_key)
        self.session.wait_for_new_window(before)
        path = os.path.join(self.session.home, name)
        # The user switches to a Latin layout to type the file's name.
        self.set_layout("us")
        self.session.xdotool("type", path)
        self.session.xdotool("key", "Return")
        self.set_layout(self.layout)
        deadline = time.time() + 10
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)
        with open(path, "rb") as saved:
            return saved.read()

    def text_starts_at(self):
        """How far from the text area's left edge the first line's text begins."""
        shot = os.path.join(self.session.home, "shot.png")
        subprocess.run(["import", "-window", str(self.window), shot], env=self.session.env, check=True)
        info = subprocess.run(["convert", shot, "-crop", "600x14+10+52", "+repage", "-fuzz", "20%", "-trim", "info:"],
                              stdout=subprocess.PIPE, text=True, check=True).stdout
        return int(info.split()[3].split("+")[1])

    def check_shortcuts(self):
        # Latin text is typed in a Latin layout, as a user would.
        self.set_layout("us")
        self.session.xdotool("type", "abc")
        self.set_layout(self.layout)
        self.session.xdotool("key", "ctrl+a")          # select everything
        left = self.text_starts_at()
        self.session.xdotool("key", "ctrl+Cyrillic_es")  # Ctrl+C in the Russian group: centre, no copy
        time.sleep(0.3)
        self.assertGreater(self.text_starts_at(), left + 200, "the text is centred")
        self.session.xdotool("key", "End", "ctrl+v")   # pastes whatever the clipboard holds
        self.assertEqual(self.save_as("first.txt", "ctrl+Cyrillic_yeru"), b"abc\r\n")
        self.session.xdotool("key", "ctrl+Cyrillic_te")  # Ctrl+N: a new, empty text
        self.assertEqual(self.save_as("second.txt", "ctrl+s"), b"")

    def test_latin_and_russian_groups(self):
        self.start("us,ru")
        self.check_shortcuts()

    def test_russian_layout_alone(self):
        self.start("ru")
        self.check_shortcuts()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
