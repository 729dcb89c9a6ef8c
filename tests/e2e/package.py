"""The Debian package: built by CPack from this build, it depends on the Qt 6
runtime (and the C and C++ runtime under it) only, its desktop entry and
AppStream file validate, its icon is there, and the installed program
starts and closes under Xvfb.

usage: package.py BUILD_FOLDER"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from xsession import XSession

BUILD = None
# Qt's D-Bus module carries the text-change signals to the accessibility
# bus; Qt's GUI module depends on it anyway.
ALLOWED = {"libc6", "libgcc-s1", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6dbus6"}


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    return struct.unpack(">II", header[16:24])


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for old in glob.glob(os.path.join(BUILD, "listok_*.deb")):
            os.remove(old)
        subprocess.run(["cpack", "-G", "DEB"], cwd=BUILD, check=True, stdout=subprocess.DEVNULL)
        cls.deb = glob.glob(os.path.join(BUILD, "listok_*.deb"))[0]
        cls.root = tempfile.mkdtemp(prefix="listok-root-")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_depends_on_the_qt_runtime_only(self):
        depends = subprocess.run(["dpkg-deb", "-f", self.deb, "Depends"], stdout=subprocess.PIPE,
                                 text=True, check=True).stdout
        names = {part.strip().split(" ")[0] for part in depends.split(",")}
        self.assertTrue({"libqt6core6", "libqt6gui6", "libqt6widgets6"} <= names, names)
        self.assertEqual(names - ALLOWED, set())

    def test_desktop_files_validate_and_the_icon_is_there(self):
        share = os.path.join(self.root, "usr/share")
        desktop = os.path.join(share, "applications/org.listok.Listok.desktop")
        subprocess.run(["desktop-file-validate", desktop], check=True)
        subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo/org.listok.Listok.metainfo.xml")],
                       check=True, stdout=subprocess.DEVNULL)
        for size in (32, 64, 128, 256):
            self.assertEqual(png_size(os.path.join(share, f"icons/hicolor/{size}x{size}/apps/listok.png")), (size, size))

    def test_the_installed_program_starts_and_closes(self):
        session = XSession()
        try:
            process = session.start(os.path.join(self.root, "usr/bin/listok"))
            window = session.wait_for_window("NewDocument")
            code, errors = session.close_program(process, window)
            self.assertEqual(code, 0, errors)
        finally:
            session.close()


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
