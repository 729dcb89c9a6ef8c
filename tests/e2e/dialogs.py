"""End to end: a run that opens every dialog (save, open, font, colour)
leaves the user's configuration and data folders as empty as it found
them: nothing is stored between runs."""

import os
import sys
import unittest

from xsession import XSession

PROGRAM = None


def everything_in(folder):
    found = []
    for root, folders, files in os.walk(folder):
        found += [os.path.join(root, name) for name in folders + files]
    return found


class NothingStored(unittest.TestCase):
    def test_every_dialog_leaves_configuration_and_data_folders_empty(self):
        session = XSession()
        try:
            for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
                os.makedirs(session.env[key])
            process = session.start(PROGRAM)
            window = session.wait_for_window("NewDocument")

            def through_dialog(*action):
                before = session.visible_windows()
                session.xdotool(*action)
                session.wait_for_new_window(before)
                session.xdotool("key", "Escape")

            through_dialog("key", "ctrl+s")
            through_dialog("key", "ctrl+o")
            through_dialog("key", "ctrl+f")
            # The colour button: the seventh on the toolbar, below the menu bar.
            through_dialog("mousemove", str(197 + 176 + 11), str(173 + 24 + 11), "click", "1")
            code, errors = session.close_program(process, window)
            self.assertEqual(code, 0, errors)
            for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
                self.assertEqual(everything_in(session.env[key]), [], key)
        finally:
            session.close()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
