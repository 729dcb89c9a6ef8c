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
        # Xvfb picks a free display itself and says which (no race with
        # other sessions started at the same time).
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("no X server could be started")
        self.display_name = f":{number}"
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
        self.env.pop("WAYLAND_DISPLAY", None)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.x = display.Display(self.display_name)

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
        """Waits until a visible window that is not in `known` shows up and,
        when it takes the keyboard, until it has it; returns its id."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            new = self.visible_windows() - known
            if new:
                break
            time.sleep(0.05)
        else:
            raise AssertionError("no new window appeared")
        focus_deadline = time.time() + 5
        while time.time() < focus_deadline:
            focused = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True).stdout.strip()
            if focused in new:
                break
            time.sleep(0.05)
        time.sleep(0.1)  # the window's first paint and focus handling
        return int(sorted(new)[0])

    def request_close(self, window_id):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        window = self.x.create_resource_object("window", window_id)
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()

    def close_program(self, process, window, timeout=10):
        """Closes the program's window as a window manager does and waits for
        the program to end; returns its exit code and standard error. A
        program that does not end is killed and reported as code None."""
        self.request_close(window)
        try:
            _, errors = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            _, errors = process.communicate()
            return None, errors
        return process.returncode, errors

    def close(self):
        try:
            self.x.close()
        finally:
            self.server.terminate()
            self.server.wait(timeout=10)
            shutil.rmtree(self.home, ignore_errors=True)
