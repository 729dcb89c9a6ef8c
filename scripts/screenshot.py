"""Makes the README's picture: starts Listok under a private Xvfb, types a
few lines and saves a PNG of its window.

usage: screenshot.py PROGRAM OUTPUT.png"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from xsession import XSession  # noqa: E402


def main(program, output):
    session = XSession(1024, 768)
    try:
        process = session.start(os.path.abspath(program))
        window = session.wait_for_window("NewDocument")
        for line in ("Listok: a small, fast, exact plain-text editor.", "",
                     "Type here. Ctrl+S saves, Ctrl+O opens, Ctrl+N starts anew."):
            session.xdotool("type", "--delay", "5", line)
            session.xdotool("key", "Return")
        time.sleep(0.5)
        os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
        subprocess.run(["import", "-window", str(window), output], env=session.env, check=True)
        session.close_program(process, window)
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
