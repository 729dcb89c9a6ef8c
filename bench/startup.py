"""Start-up of the real program, measured from outside it under a private
Xvfb: nothing in the program is instrumented.

The clock starts just before the program is spawned. The X DAMAGE extension
reports every drawing into a window; the program's first paint is the first
drawing into its mapped main window (the server paints no background there,
since Qt gives its windows none), and that is the moment its report arrives.

The program is idle once it has used no processor time, in any of its
threads, for IDLE_QUIET seconds after its first paint: the time to idle is
the moment its processor time last grew before that quiet spell. The
scheduler's per-thread run time (/proc/PID/task/TID/schedstat, in
nanoseconds) is read every millisecond or so from spawn on; a thread that
appears or ends counts as activity. A caret that blinks wakes the program
only every half second, so the quiet spell comes before its first blink.

A second after the first paint, the program's resident memory is read from
/proc.

The program inherits the benchmark's environment, which usually has no
D-Bus session bus: then the accessibility bridge's first look for one
makes libdbus start dbus-launch (a fork and a search of PATH) before the
first paint. A desktop always has a session bus; measure(..., session_bus=True)
runs a private one for the measured starts, as a desktop would."""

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

IDLE_QUIET = 0.2
SAMPLE_PERIOD = 0.001


class SessionBus:
    """A private D-Bus session bus, as a desktop session has."""

    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        if not self.address:
            self.close()
            raise RuntimeError("no D-Bus session bus could be started")

    def close(self):
        self.daemon.terminate()
        self.daemon.wait()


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


class ProcessorTime:
    """The run time of each of a process's threads, sampled; remembers when
    any of them last grew and how much run time there was then."""

    def __init__(self, pid, start):
        self.pid = pid
        self.threads = {}
        self.last_growth = start
        self.total = 0

    def sample(self, now):
        threads = {}
        try:
            for tid in os.listdir(f"/proc/{self.pid}/task"):
                try:
                    with open(f"/proc/{self.pid}/task/{tid}/schedstat") as file:
                        threads[tid] = int(file.read().split()[0])
                except (OSError, ValueError, IndexError):
                    pass  # the thread ended while being read
        except OSError:
            return
        if threads != self.threads:
            self.last_growth = now
            self.total += sum(max(0, ns - self.threads.get(tid, 0)) for tid, ns in threads.items())
            self.threads = threads


def _start_to_idle(x, root, program, env, timeout=20):
    """Starts `program`; returns (process, the moment it was spawned, seconds
    from spawn to the first drawing into its main window, seconds from spawn
    to idle, processor seconds used up to idle)."""
    watched = {}
    start = time.monotonic()
    process = subprocess.Popen([os.path.abspath(program)], env=env, cwd=env["HOME"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    cpu = ProcessorTime(process.pid, start)
    mapped = set()
    first_paint = None
    deadline = start + timeout
    while time.monotonic() < deadline:
        now = time.monotonic()
        cpu.sample(now)
        if first_paint is not None and now - max(cpu.last_growth, start + first_paint) >= IDLE_QUIET:
            idle = max(cpu.last_growth - start, first_paint)
            return process, start, first_paint, idle, cpu.total / 1e9
        if not x.pending_events():
            select.select([x.fileno()], [], [], SAMPLE_PERIOD)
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
        elif (event.type == x.extension_event.DamageNotify and event.drawable.id in mapped
              and first_paint is None):
            first_paint = now - start
    process.kill()
    raise RuntimeError(f"{program} showed no painted window and went idle within {timeout} s")


def measure(program, runs, session_bus=False):
    """Runs `program` once to warm the caches, then `runs` times; returns a
    list of (seconds to first paint, VmRSS, PSS, seconds to idle, processor
    seconds up to idle), memory in bytes, one per run. With `session_bus`
    the program finds a private D-Bus session bus, as on a desktop."""
    server = Xvfb()
    bus = SessionBus() if session_bus else None
    home = tempfile.mkdtemp(prefix="listok-bench-")
    env = dict(os.environ, DISPLAY=server.name, HOME=home, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("WAYLAND_DISPLAY", None)
    if bus is not None:
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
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
            process, start, first_paint, idle, cpu = _start_to_idle(x, root, program, env)
            time.sleep(max(0.0, start + first_paint + 1 - time.monotonic()))
            rss, pss = _memory(process.pid)
            process.send_signal(signal.SIGTERM)
            if process.wait(timeout=10) != 0:
                raise RuntimeError(f"{program} ended with exit code {process.returncode}")
            while x.pending_events():  # the closed windows' last events
                x.next_event()
            if run > 0:
                results.append((first_paint, rss, pss, idle, cpu))
        x.close()
    finally:
        server.close()
        if bus is not None:
            bus.close()
        shutil.rmtree(home, ignore_errors=True)
    return results
