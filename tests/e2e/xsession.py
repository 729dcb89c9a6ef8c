"""A private X server (Xvfb) with the real program in it, driven by
xdotool the way a person would drive it. Used by the end-to-end tests."""

import os
import shutil
import subprocess
import tempfile
import time

from Xlib import X, display, protocol


class XSession:
    """Starts Xvfb on a free display number; every program started here gets
    its own empty HOME and XDG folders."""

    def __init__(self, width=1280, height=1024):
        self.home = tempfile.mkdtemp(prefix="listok-e2e-")
        self.server = None
        for number in range(90, 190):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.server = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.display_name = f":{number}"
            if self._wait_for_server():
                break
            self.server.kill()
            self.server = None
        if self.server is None:
            raise RuntimeError("no X server could be started")
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display_name,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
        })
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.x = display.Display(self.display_name)

    def _wait_for_server(self):
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.server.poll() is not None:
                return False
            # The server listens once its socket exists.
            if os.path.exists(f"/tmp/.X11-unix/X{self.display_name[1:]}"):
                return True
            time.sleep(0.05)
        return False

    def start(self, program, *, cwd=None):
        return subprocess.Popen([program], env=self.env, cwd=cwd or self.home,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()

    def wait_for_window(self, title, timeout=20):
        """The id of the first visible window whose name is exactly `title`."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   env=self.env, stdout=subprocess.PIPE, text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.05)
        raise AssertionError(f"no window named {title!r} appeared within {timeout} s")

    def visible_windows(self):
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                                  stdout=subprocess.PIPE, text=True).stdout.split())

    def wait_for_new_window(self, known, timeout=20):
        """Waits until a visible window that is not in `known` shows up."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.visible_windows() - known:
                return
            time.sleep(0.05)
        raise AssertionError("no new window appeared")

    def request_close(self, window_id):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        window = self.x.create_resource_object("window", window_id)
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()

    def close(self):
        try:
            self.x.close()
        finally:
            self.server.terminate()
            self.server.wait(timeout=10)
            shutil.rmtree(self.home, ignore_errors=True)
