"""A screen reader's echo of a keystroke in a large text, measured from
outside the real program under a private Xvfb and accessibility bus.

A screen reader (Orca) answers each text insertion by asking for the whole
text (getText(0, -1)) before it speaks the typed character. Here a pyatspi
client does the same: a key is pressed, and the echo is ready when the
client has the insertion event and the answer to its request. The figure
is the time from the key press to that answer, the median of a few keys
typed at the end of the text."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))


class Buses:
    """A private session bus and the accessibility bus on it; pyatspi finds
    them through the environment, so they start before it is loaded."""

    def __init__(self):
        self.processes = []
        self.address = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(daemon)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
        self.processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait(timeout=10)
            if process.stdout is not None:
                process.stdout.close()
        # What runs next meets the environment it had.
        if self.address is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address


def _pump():
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def _wait(what, found, timeout):
    deadline = time.time() + timeout
    while True:
        _pump()
        value = found()
        if value:
            return value
        if time.time() > deadline:
            raise RuntimeError(f"{what} did not happen within {timeout} s")
        time.sleep(0.005)


def _text_area(desktop):
    for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
        if app is None or app.name != "listok":
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node.getRoleName() == "text":
                return node
            stack.extend(child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child)
    return None


KEYS = 5


def measure(program, path, keys=KEYS):
    """Seconds from each of `keys` key presses to the answer of the whole-text
    request that follows its insertion event, with `path` open."""
    buses = Buses()
    from xsession import XSession
    session = XSession()
    process = None
    try:
        import pyatspi
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        session.env["LC_ALL"] = "C.UTF-8"
        process = subprocess.Popen([program], env=session.env, cwd=session.home,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = session.wait_for_window("NewDocument")
        session.wait_for_focus(window)
        known = session.visible_windows_checked()
        session.xdotool("key", "ctrl+o")
        dialog = session.wait_for_new_window(known)
        session.xdotool("type", path)
        session.xdotool("key", "Return")
        session.wait_for_window_gone(dialog)
        desktop = pyatspi.Registry.getDesktop(0)
        text = _wait("the text area on the bus", lambda: _text_area(desktop), 30)
        size = os.path.getsize(path)
        _wait("the file in the text area", lambda: text.queryText().characterCount > size // 2, 120)
        session.xdotool("key", "ctrl+End")
        answers = []

        def on_insert(event):
            # As the screen reader does: the whole text, then speech.
            whole = event.source.queryText().getText(0, -1)
            answers.append((time.perf_counter(), len(whole)))

        pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
        try:
            echoes = []
            for _ in range(keys + 1):
                _pump()
                answers.clear()
                pressed = time.perf_counter()
                session.xdotool("key", "a")
                answered, _ = _wait("the echo of a key", lambda: answers and answers[0], 30)
                echoes.append(answered - pressed)
                time.sleep(0.1)
        finally:
            pyatspi.Registry.deregisterEventListener(on_insert, "object:text-changed:insert")
        # The first key warms the caches the others find.
        return statistics.median(echoes[1:])
    finally:
        if process is not None:
            process.kill()
            process.wait()
        session.close()
        buses.close()


if __name__ == "__main__":
    print(f"{measure(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])) * 1e3:.1f} ms")
