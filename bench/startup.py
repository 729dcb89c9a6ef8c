"""Start-up of the real program, measured from outside it under a private
Xvfb: nothing in the program is instrumented.

The clock starts just before the program is spawned. The X DAMAGE extension
reports every drawing into a window; the program's first paint is the first
drawing into its mapped main window (the server paints no background there,
since Qt gives its windows none), and the clock stops when that report
arrives. A second later, the program's resident memory is read from /proc."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xvfb import start_xvfb  # noqa: E402  (the private X server the tests use too)


class Xvfb:
    """A private X server on a display number it picks itself."""

    def __init__(self):
        self.server, self.name = start_xvfb()

    def close(self):
        self.server.terminate()
        self.server.wait()


def _memory(pid):
    """VmRSS and PSS of a process, in bytes."""
    def field(path, key):
        with open(path) as file:
            for line in file:
                if line.startswith(key):
                    return int(line.split()[1]) * 1024
        return 0
    return field(f"/proc/{pid}/status", "VmRSS:"), field(f"/proc/{pid}/smaps_rollup", "Pss:")


def _first_paint(x, root, program, env, timeout=20):
    """Starts `program`; returns (process, seconds from spawn to the first
    drawing into its main window)."""
    watched = {}
    start = time.monotonic()
    process = subprocess.Popen([os.path.abspath(program)], env=env, cwd=env["HOME"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = set()
    deadline = start + timeout
    while time.monotonic() < deadline:
        if not x.pending_events():
            select.select([x.fileno()], [], [], 0.05)
            if not x.pending_events():
                continue
        event = x.next_event()
        now = time.monotonic()
        if event.type == X.CreateNotify and event.parent == root:
            # Watched from creation on, so no drawing is missed.
            watched[event.window.id] = event.window.damage_create(damage.DamageReportRawRectangles)
            x.flush()
        elif event.type == X.MapNotify and event.window.id in watched:
            mapped.add(event.window.id)
        elif event.type == x.extension_event.DamageNotify and event.drawable.id in mapped:
            return process, now - start
    process.kill()
    raise RuntimeError(f"{program} showed no painted window within {timeout} s")


def measure(program, runs):
    """Runs `program` once to warm the caches, then `runs` times; returns a
    list of (seconds to first paint, VmRSS, PSS) in bytes, one per run."""
    server = Xvfb()
    home = tempfile.mkdtemp(prefix="listok-bench-")
    env = dict(os.environ, DISPLAY=server.name, HOME=home, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("WAYLAND_DISPLAY", None)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    results = []
    try:
        x = display.Display(server.name)
        if not x.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        x.damage_query_version()
        root = x.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.sync()
        for run in range(runs + 1):
            process, seconds = _first_paint(x, root, program, env)
            time.sleep(1)
            rss, pss = _memory(process.pid)
            process.send_signal(signal.SIGTERM)
            if process.wait(timeout=10) != 0:
                raise RuntimeError(f"{program} ended with exit code {process.returncode}")
            while x.pending_events():  # the closed windows' last events
                x.next_event()
            if run > 0:
                results.append((seconds, rss, pss))
        x.close()
    finally:
        server.close()
        shutil.rmtree(home, ignore_errors=True)
    return results
