"""End to end: the real window under Xvfb (no window manager, so the outer
size is the window's own): its place and size, its icon, its class name,
and typing into the text area that has the focus from the start."""

import os
import subprocess
import sys
import time
import unittest

from xsession import XSession

PROGRAM = None


class Window(unittest.TestCase):
    def setUp(self):
        self.session = XSession()
        self.process = self.session.start(PROGRAM)
        self.window = self.session.wait_for_window("NewDocument")

    def tearDown(self):
        self.session.close_program(self.process, self.window)
        self.session.close()

    def test_opens_at_its_stored_place_and_size(self):
        # Kept beside the test results, for a person to look at.
        subprocess.run(["import", "-window", str(self.window), os.path.abspath("e2e-window.png")],
                       env=self.session.env, check=True)
        geometry = dict(line.split("=") for line in
                        self.session.xdotool("getwindowgeometry", "--shell", str(self.window)).split())
        self.assertEqual((int(geometry["X"]), int(geometry["Y"])), (197, 173))
        self.assertEqual((int(geometry["WIDTH"]), int(geometry["HEIGHT"])), (696, 480))

    def test_shows_the_application_icon_and_its_title_as_class(self):
        window = self.session.x.create_resource_object("window", self.window)
        icon = window.get_full_property(self.session.x.intern_atom("_NET_WM_ICON"), 0)
        self.assertIsNotNone(icon, "the window carries an icon")
        width, height = icon.value[0], icon.value[1]
        self.assertEqual((width, height), (32, 32))
        pixels = icon.value[2:2 + width * height]
        transparent = sum(1 for argb in pixels if (argb >> 24) == 0)
        self.assertGreater(transparent, 300, "the icon's mask is kept")
        # The class is the application title, made from the program's file
        # name ("listok" keeps its lower-case first letter).
        self.assertEqual(window.get_wm_class()[1], "listok")

    def test_typing_goes_into_the_text_area_at_once(self):
        before = self.session.visible_windows_checked()
        self.session.xdotool("type", "abc")
        self.session.xdotool("key", "ctrl+s")
        self.session.wait_for_new_window(before)  # the save dialog
        target = os.path.join(self.session.home, "typed.txt")
        self.session.xdotool("type", target)
        self.session.xdotool("key", "Return")
        deadline = time.time() + 10
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.05)
        with open(target, "rb") as saved:
            self.assertEqual(saved.read(), b"abc\r\n")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
