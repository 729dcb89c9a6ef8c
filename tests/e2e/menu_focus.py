"""End to end: after F10 the menu heading that has the keyboard is drawn
highlighted, and the highlight follows Right; under bare Xvfb and under a
window manager (openbox), where the window is framed and activated by it."""

import os
import shutil
import sys
import time
import unittest

from xsession import ProgramInDocuments

PROGRAM = None
# Rows of the window's top that hold the menu bar.
BAR_HEIGHT = 18


class MenuFocus(ProgramInDocuments):
    def bar(self):
        return self.session.pixels(self.window, 0, 0, 400, BAR_HEIGHT)

    def changed_columns(self, before, after):
        """The first and last column where the bar's pixels differ, or None."""
        columns = [col for col in range(len(before[0]))
                   if any(before[row][col] != after[row][col] for row in range(len(before)))]
        return (columns[0], columns[-1]) if columns else None

    def wait_for_change(self, before, timeout=5):
        deadline = time.time() + timeout
        while True:
            after = self.bar()
            changed = self.changed_columns(before, after)
            if changed or time.time() > deadline:
                return after, changed
            time.sleep(0.05)

    def check_highlight_follows_the_keyboard(self):
        time.sleep(0.3)  # the first paint
        plain = self.bar()
        self.session.xdotool("key", "F10")
        first, changed = self.wait_for_change(plain)
        self.assertIsNotNone(changed, "F10 changed nothing on the menu bar")
        # The first heading, "File", is highlighted; nothing else changed.
        self.assertLess(changed[0], 10)
        self.assertLess(changed[1], 60)
        self.session.xdotool("key", "Right")
        second, moved = self.wait_for_change(first)
        self.assertIsNotNone(moved, "Right changed nothing on the menu bar")
        highlighted = self.changed_columns(plain, second)
        self.assertGreater(highlighted[0], changed[1] - 5, "the highlight left the first heading")
        self.session.xdotool("key", "Escape")
        _, back = self.wait_for_change(second)
        self.assertEqual(self.changed_columns(plain, self.bar()), None, "Escape left a highlight")

    def test_without_a_window_manager(self):
        self.start_program(PROGRAM, {})
        self.check_highlight_follows_the_keyboard()

    @unittest.skipIf(shutil.which("openbox") is None, "openbox is not installed")
    def test_under_a_window_manager(self):
        self.start_program(PROGRAM, {})
        manager = self.session.start_window_manager(self.window)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)
        self.check_highlight_follows_the_keyboard()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
