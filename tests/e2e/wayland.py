"""End to end on Wayland: the real program starts in a headless weston,
shows its window titled NewDocument, and ends with exit code 0 on SIGTERM.
(Weston's headless back end has no way to inject key presses, so the
shortcuts are driven on X11 only.)"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None


class Wayland(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.skipTest("weston is not installed")
        self.runtime = tempfile.mkdtemp(prefix="listok-wayland-")
        os.chmod(self.runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(self.runtime, "config"))
        self.env.pop("DISPLAY", None)
        self.compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=listok-test", "--idle-time=0"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists(os.path.join(self.runtime, "listok-test")):
            if time.time() > deadline or self.compositor.poll() is not None:
                self.skipTest("weston does not start here")
            time.sleep(0.05)

    def tearDown(self):
        self.compositor.terminate()
        self.compositor.wait(timeout=10)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def test_starts_shows_its_window_and_ends_on_sigterm(self):
        env = dict(self.env, WAYLAND_DISPLAY="listok-test", QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(3)
        self.assertIsNone(process.poll(), "the program is still running")
        process.send_signal(signal.SIGTERM)
        _, protocol = process.communicate(timeout=10)
        self.assertEqual(process.returncode, 0)
        self.assertIn('set_title("NewDocument")', protocol)
        self.assertIn('set_app_id("org.listok.Listok")', protocol)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
