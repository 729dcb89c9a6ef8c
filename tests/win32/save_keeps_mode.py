"""A save under Wine keeps the file's permission bits: a private file stays
private, a program stays executable. Each file is saved over by the Windows
file tests (SaveOver.*) and its mode is read here, on the Linux side, where
Wine keeps it.

Usage: save_keeps_mode.py WINE.SH FILES_TESTS.EXE"""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

WINE = None
FILES_TESTS = None


class SaveKeepsMode(unittest.TestCase):
    def save_over(self, paths):
        windows_paths = "|".join("Z:" + path.replace("/", "\\") for path in paths)
        result = subprocess.run([WINE, FILES_TESTS, "--gtest_filter=SaveOver.*"],
                                env=dict(os.environ, LISTOK_TEST_SAVE_OVER=windows_paths),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("[  PASSED  ] 1 test", result.stdout)

    def test_the_permission_bits_survive_a_save(self):
        modes = (0o600, 0o755, 0o644, 0o640)
        with tempfile.TemporaryDirectory(prefix="listok-mode-") as folder:
            paths = {mode: os.path.join(folder, f"file-{mode:o}.txt") for mode in modes}
            for mode, path in paths.items():
                with open(path, "wb") as file:
                    file.write(b"old content")
                os.chmod(path, mode)
            self.save_over(list(paths.values()))
            for mode, path in paths.items():
                with self.subTest(mode=oct(mode)):
                    with open(path, "rb") as file:
                        self.assertEqual(file.read(), b"new content\r\n")
                    self.assertEqual(oct(stat.S_IMODE(os.stat(path).st_mode)), oct(mode))
            self.assertEqual(sorted(os.listdir(folder)), sorted(os.path.basename(path) for path in paths.values()))


if __name__ == "__main__":
    FILES_TESTS = os.path.abspath(sys.argv.pop(2))
    WINE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
