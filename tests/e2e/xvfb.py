"""A private Xvfb server on a display number it picks itself, so that
servers started at the same time never race for one. Used by the
end-to-end tests and by the start-up benchmark."""

import os
import subprocess


def start_xvfb(width=1280, height=1024):
    """The server process and its display name (":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("no X server could be started")
    return server, f":{number}"
