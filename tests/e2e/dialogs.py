"""End to end: a run that opens every dialog (save, open, font, colour)
leaves the user's configuration and data folders as empty as it found
them: nothing is stored between runs. Names typed into the open and save
dialogs as a user types them: a file type chosen in the list never becomes
part of the name, and a full path opens its file whatever folder the dialog
shows and wherever the working folder is."""

import os
import sys
import time
import unittest

from xsession import ProgramInDocuments, XSession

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
                before = session.visible_windows_checked()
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


class TypedNames(ProgramInDocuments):
    def typed_in_dialog(self, key, text, *keys):
        """Opens a file dialog with `key` from the main window, types `text`
        into its name box, then presses `keys` (Return when none)."""
        self.session.wait_for_focus(self.window)
        self.session.xdotool("key", key)
        self.session.wait_for_focus_elsewhere({self.window})
        self.session.xdotool("type", text)
        self.session.xdotool("key", *(keys or ("Return",)))

    def wait_for_caption(self, caption, timeout=10):
        deadline = time.time() + timeout
        while self.caption() != caption and time.time() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.caption(), caption)

    def test_choosing_all_files_keeps_the_typed_name(self):
        self.start_program(PROGRAM, {})
        # Tab leads from the name box to the type list, where End picks its
        # last row, "Все (*.*)"; Return then saves.
        self.typed_in_dialog("ctrl+s", "report.txt", "Tab", "End", "Return")
        self.wait_for_caption(os.path.join(self.folder, "report.txt"))
        self.assertEqual(os.listdir(self.folder), ["report.txt"], "no file is named after the pattern")

    def test_a_full_path_opens_its_file_wherever_the_working_folder_is(self):
        self.start_program(PROGRAM, {})
        shown = os.path.join(self.folder, "A")
        os.makedirs(os.path.join(shown, "B"))
        for name in ("first.txt", "other.txt"):
            with open(os.path.join(shown, name), "wb") as file:
                file.write(name.encode("ascii"))
        self.typed_in_dialog("ctrl+o", os.path.join(shown, "first.txt"))
        self.wait_for_caption(os.path.join(shown, "first.txt"))
        # Saving below the opened file's folder makes that the working folder;
        # the open dialog still shows the opened file's folder.
        self.typed_in_dialog("ctrl+s", os.path.join(shown, "B", "saved.txt"))
        self.wait_for_caption(os.path.join(shown, "B", "saved.txt"))
        self.typed_in_dialog("ctrl+o", os.path.join(shown, "other.txt"))
        self.wait_for_caption(os.path.join(shown, "other.txt"))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
