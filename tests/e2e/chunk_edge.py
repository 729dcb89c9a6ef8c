"""End to end: an edit that ends exactly on an edge between two of the text
store's chunks, in a file without a single space. The file is opened
through the Open dialog, the text from its very start to the edge is
selected with keys, a typed letter replaces it, and undo brings the file
back byte for byte. Before the store's cuts were bounded, this path showed
an error box and lost text.

Where the edge is: the store cuts a text of more than 16 KiB at 12 KiB
after the chunk's start, or just after a space up to 1 KiB in front of
that. With no space in the text, the cut falls exactly on 12,288 unless
that would split a CR LF or a UTF-8 character; here it lands between two
ASCII letters of one row, so nothing moves it."""

import os
import sys
import time
import unittest

from xsession import ProgramInDocuments

PROGRAM = None

# Rows of one length, so that a row and a column name every byte.
ROW_COUNT = 1430
EDGE = 12 * 1024


def row(number):
    return b"%07d,%d.%02d,field%d,ABCDEF\r\n" % (number, (number - 1) % 9 + 1, number % 100, number % 10)


ROW_LENGTH = len(row(1))
TEXT = b"".join(row(number) for number in range(1, ROW_COUNT + 1))
EDGE_ROW, EDGE_COLUMN = divmod(EDGE, ROW_LENGTH)
# What the reasoning above takes for granted about this text.
assert b" " not in TEXT and len(TEXT) > 16 * 1024 and TEXT[EDGE - 1:EDGE + 1].isalpha()


def wait_until(condition, what, timeout=10):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise AssertionError(f"{what} within {timeout} s")
        time.sleep(0.02)


class ChunkEdge(ProgramInDocuments):
    def setUp(self):
        self.start_program(PROGRAM, {"rows.txt": TEXT})

    def through_dialog(self, key, name):
        """Presses `key`, types `name` into the dialog it opens and presses
        Enter; waits for the caption to name the file. An error box that
        an earlier step showed holds the keyboard instead of the dialog."""
        self.session.xdotool("key", key)
        dialog = self.session.wait_for_focus_elsewhere({self.window})
        # The program's message windows carry its name as their title.
        self.assertNotEqual(self.session.window_name(dialog), os.path.basename(PROGRAM),
                            "an error box showed where the dialog was expected")
        self.session.xdotool("type", name)
        self.session.xdotool("key", "Return")
        self.session.wait_for_window_gone(dialog)
        self.session.wait_for_focus(self.window)
        path = os.path.join(self.folder, name)
        wait_until(lambda: self.caption() == path, f"the caption did not become {path!r}")
        return path

    def save_as(self, name):
        with open(self.through_dialog("ctrl+s", name), "rb") as saved:
            return saved.read()

    def select_from_start_to_edge(self):
        """Rows down, then letters right: every row is shorter than the
        text area is wide, so Down keeps the caret in column 0."""
        self.session.xdotool("key", "ctrl+Home")
        self.session.xdotool("key", "--delay", "4", "--repeat", str(EDGE_ROW), "shift+Down")
        self.session.xdotool("key", "--delay", "4", "--repeat", str(EDGE_COLUMN), "shift+Right")

    def test_a_letter_typed_over_the_text_up_to_a_chunk_edge_is_undone_exactly(self):
        self.through_dialog("ctrl+o", "rows.txt")
        self.select_from_start_to_edge()
        self.session.xdotool("type", "x")
        self.assertTrue(self.save_as("typed.txt") == b"x" + TEXT[EDGE:],
                        "the letter did not replace exactly the text up to the edge")

        self.session.xdotool("key", "ctrl+z")
        self.assertTrue(self.save_as("undone.txt") == TEXT, "undo did not give back the file byte for byte")

        code, _ = self.session.close_program(self.process, self.window)
        self.log.seek(0)
        self.assertEqual(code, 0, self.log.read())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
