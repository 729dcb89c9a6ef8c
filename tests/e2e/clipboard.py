"""End to end: text pasted from another program (xclip) through the
clipboard and the primary selection, and read back by it, with the real
program under Xvfb in the C.UTF-8 locale. Large texts take the program's own
ways there (pieces encoded a slice at a time; another program served in
increments from the copied chunks), small ones Qt's: both must give every
byte as it should be.

    clipboard.py path/to/listok"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, Xatom
from Xlib.protocol import request

from xsession import ProgramInDocuments

PROGRAM = None
TIMEOUT = 30


def sample(size):
    """Lines of every kind of break and of characters of one to four bytes,
    separators and a malformed byte, about `size` bytes; and what the text
    area holds of them, read back as another program reads it (LF breaks,
    U+FFFD for the malformed byte)."""
    line = "plain words, \u0441\u043b\u043e\u0432\u0430 \u4e2d\u6587 \U0001F600 \u2028 sep".encode()
    breaks = [b"\n", b"\r\n", b"\r", b"\n\r"]
    offered, expected = [], []
    count = 0
    while count < size:
        number = len(offered)
        piece = line + b" \xff " + str(number).encode()
        offered.append(piece + breaks[number % len(breaks)])
        # "\n\r" is two breaks: an LF, then a lone CR.
        back = piece.replace(b"\xff", "\ufffd".encode())
        expected.append(back + (b"\n\n" if number % len(breaks) == 3 else b"\n"))
        count += len(offered[-1])
    return b"".join(offered), b"".join(expected)


class Clipboard(ProgramInDocuments):
    def setUp(self):
        self.start_program(PROGRAM, {})
        self.x = self.session.x
        self.atoms = {"clipboard": self.x.intern_atom("CLIPBOARD"), "primary": Xatom.PRIMARY}
        self.owner = None
        self.addCleanup(self.stop_owner)
        # The window starts with the text its form gives it; New empties it.
        self.key("ctrl+n")

    def release(self, selection):
        """Takes `selection` from whoever owns it."""
        request.SetSelectionOwner(display=self.x.display, window=X.NONE, selection=self.atoms[selection],
                                  time=X.CurrentTime)
        self.x.sync()

    def wait_owned(self, selection):
        deadline = time.monotonic() + TIMEOUT
        while self.owner_of(selection) == X.NONE:
            self.assertLess(time.monotonic(), deadline, f"nobody took the {selection} selection")
            time.sleep(0.01)

    def owner_of(self, selection):
        owner = self.x.get_selection_owner(self.atoms[selection])
        return owner if isinstance(owner, int) else owner.id

    def offer(self, selection, data):
        """An xclip owns `selection` with `data` until stop_owner."""
        self.stop_owner()
        self.release(selection)
        self.owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", selection], env=self.session.env,
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owner.stdin.write(data)
        self.owner.stdin.close()
        self.wait_owned(selection)

    def stop_owner(self):
        if self.owner is not None:
            self.owner.kill()
            self.owner.wait()
            self.owner = None

    def read(self, selection):
        with tempfile.TemporaryFile() as output:
            subprocess.run(["xclip", "-o", "-selection", selection], env=self.session.env, stdout=output,
                           check=True, timeout=TIMEOUT)
            output.seek(0)
            return output.read()

    def key(self, keys):
        self.session.xdotool("key", "--clearmodifiers", keys)

    def paste_then_copy(self, source, paste):
        """`paste` takes `source` from xclip; then Ctrl+A and Ctrl+Insert.
        The program takes keys and clicks in order, so once it owns the
        other selection again the paste is done, and only then may xclip go."""
        other = "primary" if source == "clipboard" else "clipboard"
        self.release(other)
        paste()
        self.key("ctrl+a")
        self.key("ctrl+Insert")
        self.wait_owned(other)
        self.stop_owner()
        self.wait_owned(source)

    def middle_click(self):
        geometry = self.x.create_resource_object("window", self.window).get_geometry()
        self.session.xdotool("mousemove", "--window", str(self.window), str(geometry.width // 2),
                             str(geometry.height // 2), "click", "2")

    def check_round_trip(self, size):
        offered, expected = sample(size)
        with self.subTest(size=size, road="Ctrl+V, then another program reads"):
            self.offer("clipboard", offered)
            self.paste_then_copy("clipboard", lambda: self.key("ctrl+v"))
            self.assertEqual(self.read("clipboard"), expected)
            self.assertEqual(self.read("primary"), expected)
        with self.subTest(size=size, road="middle click on another program's primary selection"):
            self.key("ctrl+n")
            self.offer("primary", offered)
            self.paste_then_copy("primary", self.middle_click)
            self.assertEqual(self.read("primary"), expected)
            self.key("ctrl+n")

    def test_small_text(self):
        self.check_round_trip(100 << 10)

    def test_large_text(self):
        # Past the 1 MiB of one increment, and of a copy's own bytes.
        self.check_round_trip(3 << 20)

    def test_a_reader_that_goes_away_leaves_the_program_serving_others(self):
        offered, expected = sample(3 << 20)
        self.offer("clipboard", offered)
        self.paste_then_copy("clipboard", lambda: self.key("ctrl+v"))
        # A reader killed after its first increment leaves a transfer that
        # nobody finishes.
        quitter = subprocess.Popen(["xclip", "-o", "-selection", "clipboard"], env=self.session.env,
                                   stdout=subprocess.PIPE)
        quitter.stdout.read(1)
        quitter.kill()
        quitter.wait()
        self.assertEqual(self.read("clipboard"), expected)
        self.assertIsNone(self.process.poll(), "the program ended")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
