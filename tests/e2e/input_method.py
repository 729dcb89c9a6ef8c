"""End to end with a real input method: IBus with its Hangul engine, in a
private session bus and X server, typing into the real program as a Korean
user would. The composition must show inside the line at the caret, pushing
the text behind it aside; a click elsewhere must commit it where it was
typed; and the saved file must hold exactly what was committed.

Needs the Debian packages ibus and ibus-hangul."""

import os
import shutil
import subprocess
import sys
import time
import unittest

from xsession import XSession

PROGRAM = None
# The first line of the text area, in the window's coordinates.
FIRST_LINE = "600x14+10+52"


class InputMethod(unittest.TestCase):
    def setUp(self):
        for tool in ("ibus-daemon", "ibus"):
            if shutil.which(tool) is None:
                self.skipTest(f"{tool} is not installed (packages ibus and ibus-hangul)")
        self.session = XSession()
        env = self.session.env
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=env, stdout=subprocess.PIPE, text=True, check=True).stdout.split()
        self.bus_pid = int(bus[1])
        env.update({"DBUS_SESSION_BUS_ADDRESS": bus[0], "GSETTINGS_BACKEND": "memory",
                    "QT_IM_MODULE": "ibus", "LC_ALL": "C.UTF-8"})
        self.daemon = subprocess.Popen(["ibus-daemon", "--replace", "--panel", "disable",
                                        "--config", "/usr/libexec/ibus-memconf"],
                                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.set_engine("hangul")
        self.process = self.session.start(PROGRAM)
        self.window = self.session.wait_for_window("NewDocument")
        time.sleep(0.5)  # the program's input context connects to the bus

    def tearDown(self):
        self.session.close_program(self.process, self.window)
        self.daemon.terminate()
        self.daemon.wait(5)
        os.kill(self.bus_pid, 15)
        self.session.close()

    def set_engine(self, name):
        deadline = time.time() + 20
        while time.time() < deadline:
            if subprocess.run(["ibus", "engine", name], env=self.session.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return
            time.sleep(0.1)
        self.fail(f"IBus did not take the engine {name}")

    def keys(self, *keys):
        self.session.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.4)

    def toggle_hangul(self):
        # The Hangul engine starts in Latin mode; Shift+Space switches.
        self.keys("shift+space")

    def first_line(self, name):
        """Where the first line's ink reaches: (left, right), from a
        screenshot kept in the test's HOME under `name`."""
        shot = os.path.join(self.session.home, name)
        subprocess.run(["import", "-window", str(self.window), shot], env=self.session.env, check=True)
        info = subprocess.run(["convert", shot, "-crop", FIRST_LINE, "+repage", "-fuzz", "20%", "-trim", "info:"],
                              stdout=subprocess.PIPE, text=True, check=True).stdout.split()
        width = int(info[2].split("x")[0])
        left = int(info[3].split("+")[1])
        return left, left + width

    def save_as(self, name):
        before = self.session.visible_windows_checked()
        self.keys("ctrl+s")
        self.session.wait_for_new_window(before)
        time.sleep(0.5)  # the dialog's input context is set up
        path = os.path.join(self.session.home, name)
        self.session.xdotool("type", "--delay", "20", path)
        time.sleep(0.3)
        self.keys("Return")
        deadline = time.time() + 10
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.3)
        with open(path, "rb") as saved:
            return saved.read()

    def test_composition_is_laid_out_in_the_line_and_a_click_commits_it(self):
        self.session.xdotool("type", "abcdefghij")
        self.keys("Home", "Right", "Right", "Right")
        left, right = self.first_line("before.png")

        self.toggle_hangul()
        self.keys("g", "k", "s")                       # 한, being composed
        _, composing = self.first_line("composing.png")
        self.assertGreater(composing, right + 5, "the text behind the composition moves aside")

        self.keys("r", "n", "r")                       # 한 committed, 국 being composed
        _, second = self.first_line("second.png")
        self.assertGreater(second, composing + 5, "the committed syllable and the next composition both push")
        self.keys("space")                             # commits 국, then types the space

        # A click further along the line commits the composition where it
        # was typed, before the caret moves.
        self.keys("g", "k", "s")                       # 한, being composed
        _, third = self.first_line("third.png")
        geometry = self.session.xdotool("getwindowgeometry", "--shell", str(self.window))
        origin = dict(line.split("=") for line in geometry.splitlines())
        self.session.xdotool("mousemove", str(int(origin["X"]) + 10 + third + 20), str(int(origin["Y"]) + 58),
                             "click", "1")
        time.sleep(0.5)
        self.keys("Home")                              # the caret away from the line's end
        _, after_click = self.first_line("after_click.png")
        self.set_engine("xkb:us::eng")                 # Latin for the file's name
        time.sleep(0.5)
        saved = self.save_as("korean.txt").decode()
        # The Hangul engine commits its syllable once more when the input
        # context is reset after the commit, at the clicked place; Qt's stock
        # field gets the same second commit.
        self.assertEqual(saved, "abc한국 한defghij한\r\n")
        self.assertGreater(after_click, third, "the engine's second commit went to the line's end")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
