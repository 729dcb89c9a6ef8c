"""End to end: the Windows program under 64-bit Wine on a private Xvfb
server (no window manager): its main window with its caption, its place and
size as stored, the icon made from the program's picture, typing going into
the text area from the start, a windows-1251 file opened with Ctrl+O and
saved with Ctrl+S through the system's dialogs byte for byte, the error box
of a failed save, and Alt+F4 taking the close road to exit code 0.

Usage: windows_program.py LISTOK.EXE WINE_FOLDER"""

import os
import runpy
import shutil
import tempfile
import subprocess
import sys
import time
import unittest

from xvfb import start_xvfb

PROGRAM = None
WINE_FOLDER = None
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_xpm_reader():
    """The reader the build makes the icon with, so the test compares the
    window's icon with the picture itself."""
    return runpy.run_path(os.path.join(SOURCE, "scripts", "xpm_to_ico.py"))["read_xpm"]


# Russian text in windows-1251, Wine's ANSI code page under a locale of that name.
TEXT_1251 = "Съешь же ещё этих мягких французских булок, да выпей чаю.\r\nЁё № «»\r\n".encode("cp1251")


class WindowsProgram(unittest.TestCase):
    LOCALE = "C.UTF-8"

    def setUp(self):
        self.server, display = start_xvfb()
        self.folder = tempfile.mkdtemp(prefix="listok-windows-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=WINE_FOLDER, WINEDEBUG="-all", LC_ALL=self.LOCALE)
        self.process = subprocess.Popen(["/usr/lib/wine/wine64", PROGRAM], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.window = self.wait_for_window("NewDocument")

    def tearDown(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        self.server.terminate()
        self.server.wait(timeout=10)

    def run_tool(self, *command):
        return subprocess.run(command, env=self.env, check=True, stdout=subprocess.PIPE, text=True).stdout

    def windows_named(self, title):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=self.env,
                              stdout=subprocess.PIPE, text=True).stdout.split()

    def wait_for_window(self, title, timeout=90, known=()):
        """The first visible window named exactly `title`, leaving out the
        `known` ones; a fresh Wine folder takes a while to start its
        services first."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [window for window in self.windows_named(title) if window not in known]
            if found:
                return found[0]
            if self.process.poll() is not None:
                self.fail(f"the program ended with code {self.process.returncode}: {self.process.stderr.read()}")
            time.sleep(0.1)
        self.fail(f"no window named {title!r} appeared within {timeout} s")

    def test_window_is_placed_as_stored_and_alt_f4_ends_the_program(self):
        geometry = dict(line.split("=") for line in self.run_tool("xdotool", "getwindowgeometry", "--shell",
                                                                  self.window).split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        # Without a window manager the X window is the client area; the
        # frame Wine leaves out is as thick on the left, right and bottom.
        border = x - 197
        self.assertTrue(0 <= border <= 10, geometry)
        self.assertEqual(width + 2 * border, 696, geometry)
        self.assertEqual(y - 173 + height + border, 480, geometry)
        self.assertEqual(self.run_tool("xdotool", "getwindowname", self.window).strip(), "NewDocument")

        self.run_tool("xdotool", "windowfocus", "--sync", self.window)
        self.run_tool("xdotool", "key", "alt+F4")
        try:
            _, errors = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the program is still running 30 s after Alt+F4")
        self.assertEqual(self.process.returncode, 0, errors)

    def dark_pixels(self, x, y, width, height):
        """How many pixels of a part of the window are darker than mid-grey."""
        raw = subprocess.run(["import", "-window", self.window, "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                              "gray:-"], env=self.env, check=True, stdout=subprocess.PIPE).stdout
        return sum(1 for value in raw if value < 128)

    def test_typing_goes_into_the_text_area_at_once(self):
        self.run_tool("xdotool", "windowfocus", "--sync", self.window)
        # The text area's first line, below the menu bar and the toolbar
        # (Wine's X window holds the menu bar): blank but for the caret and
        # the edge before typing.
        # Until Wine has painted the window the screen there is partly black:
        # wait until the blank text area has stayed the same for a moment.
        deadline = time.time() + 30
        before, previous = self.dark_pixels(0, 40, 120, 30), None
        while (before != previous or before > 120 * 30 // 10) and time.time() < deadline:
            time.sleep(0.5)
            previous, before = before, self.dark_pixels(0, 40, 120, 30)
        self.run_tool("xdotool", "type", "--delay", "50", "Wwww")
        deadline = time.time() + 10
        while self.dark_pixels(0, 40, 120, 30) < before + 40 and time.time() < deadline:
            time.sleep(0.1)
        self.assertGreaterEqual(self.dark_pixels(0, 40, 120, 30), before + 40, "the typed text is shown")

    def test_window_shows_the_programs_icon(self):
        values = self.run_tool("xprop", "-id", self.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                               "_NET_WM_ICON").split("=", 1)[1]
        numbers = [int(value) for value in values.replace(",", " ").split()]
        width, height, rows = load_xpm_reader()(os.path.join(SOURCE, "ui", "pictures", "mainicon.xpm"))
        self.assertEqual(numbers[:2], [width, height], "a 32x32 icon comes first")
        expected = [a << 24 | r << 16 | g << 8 | b if a else 0 for row in rows for r, g, b, a in row]
        shown = [argb if argb >> 24 else 0 for argb in numbers[2:2 + width * height]]
        self.assertEqual(shown, expected)



class WindowsProgramInRussian(WindowsProgram):
    """The same program with windows-1251 as the system's code page."""
    LOCALE = "ru_RU.CP1251"

    def windows_path(self, name):
        # Wine shows the Linux root as drive Z:.
        return "Z:" + os.path.join(self.folder, name).replace("/", "\\")

    def through_dialog(self, key, path):
        """Presses `key` in the main window, types `path` into the dialog
        that opens and confirms it."""
        self.run_tool("xdotool", "windowfocus", "--sync", self.window)
        before = set(self.visible_windows())
        self.run_tool("xdotool", "key", key)
        dialog = self.wait_for_new_window(before)
        self.run_tool("xdotool", "windowfocus", "--sync", dialog)
        time.sleep(0.3)
        self.run_tool("xdotool", "type", "--delay", "20", path)
        self.run_tool("xdotool", "key", "Return")
        return dialog

    def visible_windows(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()

    def wait_for_new_window(self, known, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            new = [window for window in self.visible_windows() if window not in known]
            if new:
                return new[0]
            time.sleep(0.1)
        self.fail("no dialog appeared")

    def wait_for_caption(self, caption, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.run_tool("xdotool", "getwindowname", self.window).strip() == caption:
                return
            time.sleep(0.1)
        self.fail(f"the caption never became {caption!r}")

    def test_a_windows_1251_file_comes_back_byte_for_byte_through_the_dialogs(self):
        with open(os.path.join(self.folder, "in.txt"), "wb") as file:
            file.write(TEXT_1251)
        self.through_dialog("ctrl+o", self.windows_path("in.txt"))
        self.wait_for_caption(self.windows_path("in.txt"))
        self.through_dialog("ctrl+s", self.windows_path("out.txt"))
        self.wait_for_caption(self.windows_path("out.txt"))
        with open(os.path.join(self.folder, "out.txt"), "rb") as file:
            self.assertEqual(file.read(), TEXT_1251)

    def test_the_program_ends_soon_after_its_window_closes_with_a_long_line_open(self):
        # One line of 64 KB, which Wine's edit field takes seconds to wrap
        # (the time grows with the square of the line's length).
        with open(os.path.join(self.folder, "line.txt"), "wb") as file:
            file.write(b"word " * 12800)
        self.through_dialog("ctrl+o", self.windows_path("line.txt"))
        self.wait_for_caption(self.windows_path("line.txt"), timeout=120)
        self.run_tool("xdotool", "windowfocus", "--sync", self.window)
        self.run_tool("xdotool", "key", "alt+F4")
        # A generous bound, no measurement: the process ran on, a core busy,
        # wrapping the line once more after its window had gone (a minute or
        # two with 200 KB).
        try:
            _, errors = self.process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.fail("the program is still running 10 s after Alt+F4")
        self.assertEqual(self.process.returncode, 0, errors)

    def test_a_failed_save_shows_the_error_box_and_keeps_the_file(self):
        target = os.path.join(self.folder, "locked.txt")
        with open(target, "wb") as file:
            file.write(b"old")
        os.chmod(target, 0o444)
        # The application window carries the program's title too.
        application_windows = self.windows_named("listok")
        self.through_dialog("ctrl+s", self.windows_path("locked.txt"))
        # The error box carries the program's title.
        self.wait_for_window("listok", timeout=30, known=application_windows)
        with open(target, "rb") as file:
            self.assertEqual(file.read(), b"old")
        self.assertEqual(self.run_tool("xdotool", "getwindowname", self.window).strip(), "NewDocument")


if __name__ == "__main__":
    WINE_FOLDER = os.path.abspath(sys.argv.pop(2))
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
