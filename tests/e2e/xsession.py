"""A private X server (Xvfb) with the real program in it, driven by
xdotool the way a person would drive it. Used by the end-to-end tests."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display, error, protocol

from xvfb import start_xvfb


class XSession:
    """Starts Xvfb on a free display number; every program started here gets
    its own empty HOME and XDG folders."""

    def __init__(self, width=1280, height=1024):
        self.home = tempfile.mkdtemp(prefix="listok-e2e-")
        self.server, self.display_name = start_xvfb(width, height)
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
        """The id of the first visible window whose name is exactly `title`.
        A search that fails (a window vanished meanwhile) or finds none, both
        exit code 1, is simply asked again."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   env=self.env, stdout=subprocess.PIPE, text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.05)
        raise AssertionError(f"no window named {title!r} appeared within {timeout} s")

    def wait_for_new_window(self, known, timeout=20):
        """Waits until a visible window that is not in `known` shows up and,
        when it takes the keyboard, until it has it; returns its id."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            new = self.visible_windows_checked() - known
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

    def visible_windows_checked(self, timeout=10):
        """The ids of the visible windows. Asks again while xdotool fails: a
        window that vanishes while xdotool looks at it ends the search with
        an X error and an empty list."""
        deadline = time.time() + timeout
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            if found.returncode == 0:
                return set(found.stdout.split())
            if time.time() > deadline:
                raise AssertionError("xdotool could not list the windows")
            time.sleep(0.02)

    def focused_window(self):
        """The id of the window with the keyboard focus, or None while it
        cannot be told (the focused window is just going away)."""
        focused = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout.strip()
        return int(focused) if focused else None

    def start_window_manager(self, window_id):
        """Starts openbox, which frames the windows and activates them as a
        desktop does, and waits until `window_id` has the keyboard again.
        The caller stops the returned process."""
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.xdotool("windowactivate", "--sync", str(window_id))
        self.wait_for_focus(window_id)
        return manager

    def wait_for_focus(self, window_id, timeout=10):
        """Waits until the window has the keyboard focus, so that the next
        key press goes to it."""
        deadline = time.time() + timeout
        while self.focused_window() != window_id:
            if time.time() > deadline:
                raise AssertionError(f"window {window_id} did not get the focus within {timeout} s")
            time.sleep(0.02)

    def wait_for_focus_elsewhere(self, known, timeout=20):
        """Waits until a window that is not in `known` (a dialog that has
        opened) has the keyboard focus; returns its id."""
        deadline = time.time() + timeout
        while True:
            focused = self.focused_window()
            if focused is not None and focused not in known:
                return focused
            if time.time() > deadline:
                raise AssertionError(f"no window but {sorted(known)} had the focus within {timeout} s")
            time.sleep(0.02)

    def wait_for_window_gone(self, window_id, timeout=20):
        """Waits until the window is unmapped or destroyed (a dialog has closed)."""
        window = self.x.create_resource_object("window", window_id)
        deadline = time.time() + timeout
        while True:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    return
            except error.BadWindow:
                return
            if time.time() > deadline:
                raise AssertionError(f"window {window_id} is still shown after {timeout} s")
            time.sleep(0.02)

    def window_name(self, window_id):
        return self.xdotool("getwindowname", str(window_id))

    def pixels(self, window_id, x, y, width, height):
        """The colours (r, g, b) of a rectangle of the window as shown on the
        screen, row by row."""
        window = self.x.create_resource_object("window", window_id)
        image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        # A 24-bit screen gives 4 bytes a pixel, blue first.
        data = image.data
        stride = len(data) // height
        return [[(data[row * stride + 4 * col + 2], data[row * stride + 4 * col + 1], data[row * stride + 4 * col])
                 for col in range(width)] for row in range(height)]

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


class ProgramInDocuments(unittest.TestCase):
    """A test with the real program running in a fresh XSession, in the
    C.UTF-8 locale (text typed as ASCII is saved as typed), its working
    folder a "documents" folder in the session's home."""

    def start_program(self, program, files, locale="C.UTF-8"):
        """Writes `files` (name: bytes) into the folder, starts `program`
        there in `locale` and waits for its window to take the keyboard."""
        self.session = XSession()
        self.addCleanup(self.session.close)
        self.session.env["LC_ALL"] = locale
        self.folder = os.path.join(self.session.home, "documents")
        os.makedirs(self.folder)
        for name, content in files.items():
            with open(os.path.join(self.folder, name), "wb") as file:
                file.write(content)
        # The program's output goes to a file: a pipe nobody reads during a
        # long run would stop the program once it is full.
        self.log = tempfile.TemporaryFile(mode="w+")
        self.addCleanup(self.log.close)
        self.process = subprocess.Popen([program], env=self.session.env, cwd=self.folder,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.addCleanup(self.stop_if_running)
        self.window = self.session.wait_for_window("NewDocument")
        self.session.wait_for_focus(self.window)

    def stop_if_running(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def caption(self):
        return self.session.window_name(self.window)
