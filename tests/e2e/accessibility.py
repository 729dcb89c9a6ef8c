"""End to end: the real window as a screen reader meets it over the
accessibility bus (AT-SPI, read with pyatspi): the toolbar's buttons and
the menu's rows with their roles, names, states and key bindings; a
toolbar button pressed through its action; the error box after a failed
save; the text with its line breaks; and the dialogs in the user's
language under a Russian locale."""

import os
import subprocess
import sys
import time
import unittest

from xsession import ProgramInDocuments

PROGRAM = None
# The library that makes reading a file slow (slow_read.cpp).
SLOW_READ = None
BUSES = []

# The toolbar's buttons as the bus shows them: name and whether enabled, for
# a new document (left alignment is the current one).
TOOLBAR = [
    ("Новый", True), ("Открыть", True), ("Сохранить", True),
    ("По левому краю", False), ("По центру", True), ("По правому краю", True),
    ("Фоновый цвет", True), ("Шрифт", True),
]

# The menu's rows under their headings: name and key binding of the action.
# A row without a shortcut has its access letter, as a heading has.
HEADINGS = [("Файл", "Alt+Ф"), ("Правка", "Alt+П")]
MENU = {
    "Файл": [("Новый", "Ctrl+N"), ("Открыть", "Ctrl+O"), ("Сохранить", "Ctrl+S"), ("Выход", "Alt+В")],
    "Правка": [("Выравнивание", "Alt+В"), ("Фоновый цвет", "Alt+Ф"), ("Шрифт", "Ctrl+F")],
    "Выравнивание": [("По левому краю", "Ctrl+L"), ("По правому краю", "Ctrl+R"), ("По центру", "Ctrl+C")],
}


def start_buses():
    """A session bus of its own, and the accessibility bus on it; pyatspi
    finds them through the environment, so this runs before it is loaded."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    BUSES.append(daemon)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
    BUSES.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))


def stop_buses():
    for process in reversed(BUSES):
        process.terminate()
        process.wait(timeout=10)
        if process.stdout is not None:
            process.stdout.close()


def wait_for(what, find, timeout=10):
    """The first true answer of `find`, asked again until `timeout`. A window
    that goes while it is looked at ends one try with an error of the bus."""
    from gi.repository import GLib
    deadline = time.time() + timeout
    while True:
        try:
            found = find()
        except GLib.GError:
            found = None
        if found:
            return found
        if time.time() > deadline:
            raise AssertionError(f"{what} did not appear within {timeout} s")
        time.sleep(0.05)


class Events:
    """The events of `kinds` ("object:text-changed", "focus:", ...) that
    reach a listener on the bus, as a screen reader listens for them: each
    as (type, source role, source name, detail1, detail2, any_data). With
    `describe` off the role and name are not asked for (None): asking takes
    a round trip to the program for each event."""

    def __init__(self, *kinds, describe=True):
        import pyatspi
        self.seen = []
        self.sources = []
        self.kinds = kinds
        self.describe = describe
        self.registry = pyatspi.Registry
        self.registry.registerEventListener(self.record, *kinds)

    def record(self, event):
        role, name = None, None
        if self.describe:
            try:
                role, name = event.source.getRoleName(), event.source.name
            except Exception:
                pass
        self.sources.append(event.source)
        self.seen.append((event.type, role, name, event.detail1, event.detail2, event.any_data))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, what, found, timeout=10):
        """Pumps the events in until `found(self.seen)` is true."""
        deadline = time.time() + timeout
        while True:
            self.pump()
            if found(self.seen):
                return self.seen
            if time.time() > deadline:
                raise AssertionError(f"{what}: not among the events {self.summary()}")
            time.sleep(0.02)

    def clear(self):
        self.pump()
        self.seen = []
        self.sources = []

    def summary(self):
        return [(kind, role, name, one, two, data if not isinstance(data, str) or len(data) < 40 else len(data))
                for kind, role, name, one, two, data in self.seen]

    def stop(self):
        self.registry.deregisterEventListener(self.record, *self.kinds)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find(node, role, name=None):
    for child in descendants(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
    return None


def children(node, role):
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount))
            if child is not None and child.getRoleName() == role]


def enabled(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_ENABLED)


def key_binding(node):
    action = node.queryAction()
    return action.getKeyBinding(0) if action.nActions else ""


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


class Accessibility(ProgramInDocuments):
    def setUp(self):
        import pyatspi
        self.desktop = pyatspi.Registry.getDesktop(0)

    def run_program(self, locale):
        """Starts the program in `locale` with its accessibility always on
        and returns its application object on the bus."""
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.start_program(PROGRAM, {}, locale=locale)
        return wait_for("the program on the bus", lambda: next(
            (app for app in children(self.desktop, "application") if app.name == "listok"), None))

    def frame_named(self, ending):
        """The main window whose caption ends with `ending`."""
        return wait_for("the main window", lambda: next(
            (frame for app in children(self.desktop, "application") if app.name == "listok"
             for frame in children(app, "frame") if frame.name.endswith(ending)), None))

    def frame(self, application):
        return wait_for("the main window", lambda: find(application, "frame", "NewDocument"))

    def test_toolbar_and_menu_roles_names_states_and_key_bindings(self):
        application = self.run_program("C.UTF-8")
        frame = self.frame(application)
        buttons = [(button.name, enabled(button)) for button in descendants(frame)
                   if button.getRoleName() == "push button"]
        self.assertEqual(buttons, TOOLBAR)
        for button in descendants(frame):
            if button.getRoleName() == "push button":
                self.assertEqual(key_binding(button), "", button.name)

        bar = find(frame, "menu bar")
        self.assertEqual([(heading.name, key_binding(heading)) for heading in children(bar, "menu item")], HEADINGS)
        for heading, rows in MENU.items():
            item = find(bar, "menu item", heading)
            popup = children(item, "popup menu")[0]
            shown = [(row.name, key_binding(row)) for row in children(popup, "menu item")]
            self.assertEqual(shown, rows, heading)
            self.assertTrue(all(enabled(row) for row in children(popup, "menu item")), heading)

    def test_alt_and_a_heading_letter_opens_it_with_its_first_row_focused(self):
        self.frame(self.run_program("C.UTF-8"))
        events = Events("focus:", "object:state-changed:focused")
        self.addCleanup(events.stop)
        first_row_focused = lambda seen: any(role == "menu item" and name == "Новый" and (kind == "focus:" or one == 1)
                                             for kind, role, name, one, _, _ in seen)
        # xdotool types a letter outside the keyboard map by mapping a spare
        # key for it for a moment; under load the program can read the key
        # before the new map. Such a lost key is tried again; a key that
        # arrives and opens nothing still fails on the last try.
        for tries_left in (2, 1, 0):
            self.session.xdotool("key", "alt+Cyrillic_ef")
            try:
                events.wait("the first row of Файл focused", first_row_focused, timeout=4 if tries_left else 10)
                break
            except AssertionError:
                if not tries_left or events.seen:
                    raise
        self.session.xdotool("key", "Escape")

    def test_a_toolbar_button_pressed_through_its_action_runs_its_command(self):
        frame = self.frame(self.run_program("C.UTF-8"))
        press(find(frame, "push button", "По центру"))
        wait_for("centre alignment", lambda: not enabled(find(frame, "push button", "По центру")))
        self.assertTrue(enabled(find(frame, "push button", "По левому краю")))
        self.assertTrue(enabled(find(frame, "push button", "По правому краю")))

    def test_the_error_box_after_a_failed_save_is_an_alert_with_the_message(self):
        application = self.run_program("C.UTF-8")
        press(find(self.frame(application), "push button", "Сохранить"))
        dialog = wait_for("the save dialog", lambda: find(application, "dialog"))
        target = os.path.join(self.folder, "missing", "report.txt")
        find(dialog, "text").queryEditableText().setTextContents(target)
        press(find(dialog, "push button", "Save"))
        alert = wait_for("the error box", lambda: next(iter(children(application, "alert")), None))
        message = [label.name for label in descendants(alert) if label.getRoleName() == "label"]
        self.assertEqual(message, [f'Cannot create file "{target}". No such file or directory.'])
        press(find(alert, "push button", "OK"))
        wait_for("the error box to close", lambda: not children(application, "alert"))

    def test_the_text_reads_each_line_break_as_one(self):
        frame = self.frame(self.run_program("C.UTF-8"))
        self.session.xdotool("type", "ab")
        self.session.xdotool("key", "Return")
        self.session.xdotool("type", "cd")
        text = find(frame, "text").queryText()
        wait_for("the typed text", lambda: text.getText(0, -1) == "ab\ncd\n")
        self.assertEqual(text.characterCount, 6)

    def set_environment(self, **values):
        """Sets environment variables for the programs this test starts, and
        gives them back their values afterwards."""
        for name, value in values.items():
            if name in os.environ:
                self.addCleanup(os.environ.__setitem__, name, os.environ[name])
            else:
                self.addCleanup(os.environ.pop, name, None)
            os.environ[name] = value

    def start_window_manager(self):
        """Openbox, which frames the program's windows and activates them as a
        desktop does; the main window has the keyboard again afterwards."""
        manager = self.session.start_window_manager(self.window)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)

    def open_by_typed_path(self, name):
        """Ctrl+O, the file's path typed into the dialog, Enter; returns when
        the dialog has gone and the main window has the keyboard again."""
        known = self.session.visible_windows_checked()
        self.session.xdotool("key", "ctrl+o")
        dialog = self.session.wait_for_new_window(known)
        self.session.xdotool("type", os.path.join(self.folder, name))
        self.session.xdotool("key", "Return")
        self.session.wait_for_window_gone(dialog)

    def test_text_changes_over_64_kib_carry_their_true_offset_and_length(self):
        lines = [f"line {n} of the long text".encode() for n in range(8000)]
        long_text = b"\r\n".join(lines)
        count = len(long_text) - long_text.count(b"\r\n")
        second = b"x" * 70000 + "д".encode() * 10
        self.assertGreater(count, 3 * 65536)
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.start_program(PROGRAM, {"long.txt": long_text, "second.txt": second})
        events = Events("object:text-changed")
        self.addCleanup(events.stop)

        def changes(expected):
            def found(seen):
                return [(kind, one, two) for kind, role, _, one, two, _ in seen if role == "text"][-len(expected):] == expected
            events.wait(f"the changes {expected}", found)
            # Each event's text is the start of the change, never more.
            for kind, role, _, one, two, data in events.seen:
                self.assertLessEqual(len(data), two, kind)
            events.clear()

        self.open_by_typed_path("long.txt")
        changes([("object:text-changed:insert", 0, count)])
        self.session.xdotool("key", "ctrl+a", "Delete")
        changes([("object:text-changed:delete", 0, count)])
        self.session.xdotool("key", "ctrl+z")
        changes([("object:text-changed:insert", 0, count)])
        # Far from the caret, the old text's removal is still announced.
        self.session.xdotool("key", "ctrl+End")
        self.open_by_typed_path("second.txt")
        changes([("object:text-changed:delete", 0, count), ("object:text-changed:insert", 0, 70010)])

    def test_after_open_with_a_typed_path_the_window_is_active_and_the_text_focused(self):
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.start_program(PROGRAM, {"short.txt": b"one\r\ntwo\r\n"})
        self.start_window_manager()
        events = Events("window:activate", "window:deactivate", "focus:", "object:state-changed:focused")
        self.addCleanup(events.stop)
        self.open_by_typed_path("short.txt")
        caption = "short.txt"

        def heard(seen):
            # The last window event activates the main window, and the text
            # is focused after it.
            windows = [i for i, (kind, *_) in enumerate(seen) if kind.startswith("window:")]
            if not windows or seen[windows[-1]][0] != "window:activate":
                return False
            return any(role == "text" and (kind == "focus:" or one == 1)
                       for kind, role, _, one, _, _ in seen[windows[-1]:])
        events.wait("the main window activated and its text focused", heard)
        self.assertIn(caption, self.caption())
        # And the keys reach the text.
        self.session.xdotool("type", "z")
        text = find(self.frame_named(caption), "text").queryText()
        wait_for("the typed letter", lambda: text.getText(0, -1) == "zone\ntwo\n")

    def test_the_progress_window_of_a_long_open_is_announced_while_it_is_up(self):
        # Each 256 KiB read of slow.txt waits 0.2 s: the Open lasts about 3.5 s.
        # A sanitizer build lets the library come before its runtime.
        asan = os.environ.get("ASAN_OPTIONS", "")
        self.set_environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LD_PRELOAD=SLOW_READ,
                             LISTOK_SLOW_READ="slow.txt", LISTOK_SLOW_READ_MS="200",
                             ASAN_OPTIONS=":".join(filter(None, [asan, "verify_asan_link_order=0"])))
        self.start_program(PROGRAM, {"slow.txt": b"words and words\r\n" * (4 << 16)}, locale="ru_RU.UTF-8")
        # Only the program reads slowly.
        self.session.env.pop("LD_PRELOAD")
        self.start_window_manager()
        # The window's title is the program's name, as on its message windows.
        title = os.path.basename(PROGRAM)
        events = Events("window:activate", describe=False)
        self.addCleanup(events.stop)
        known = self.session.visible_windows_checked()
        self.session.xdotool("key", "ctrl+o")
        dialog = self.session.wait_for_new_window(known)
        self.session.xdotool("type", os.path.join(self.folder, "slow.txt"))
        self.session.xdotool("key", "Return")
        events.wait("the progress window's activation",
                    lambda seen: any(kind == "window:activate" and data == title for kind, *_, data in seen))
        progress = events.sources[[data for *_, data in events.seen].index(title)]
        self.assertNotIn("slow.txt", self.caption(), "the Open ended before the window was announced")
        # A dialog that says what it does, to which file, and how far it got.
        self.assertEqual(progress.getRoleName(), "dialog")
        self.assertTrue(progress.description.startswith("Открытие файла"), progress.description)
        self.assertIn("slow.txt", progress.description)
        bar = find(progress, "progress bar")
        self.assertIsNotNone(bar)
        self.assertEqual(bar.name, "Открытие файла")
        # While the share is not known (a read aside) the bar moves to and fro.
        value = bar.queryValue()
        self.assertLessEqual(value.minimumValue, value.maximumValue)
        self.assertNotIn("slow.txt", self.caption(), "the Open ended while the window was read")
        self.session.wait_for_window_gone(dialog)
        wait_for("the end of the Open", lambda: "slow.txt" in self.caption(), timeout=20)

    def test_the_dialogs_speak_russian_under_a_russian_locale(self):
        application = self.run_program("ru_RU.UTF-8")
        frame = self.frame(application)
        for button, title, confirm in (("Открыть", "Открыть", "Открыть"), ("Сохранить", "Сохранить как", "Сохранить")):
            press(find(frame, "push button", button))
            dialog = wait_for(f"the dialog of {button}", lambda: find(application, "dialog"))
            self.assertEqual(dialog.name, title)
            names = {node.name for node in descendants(dialog) if node.getRoleName() in ("push button", "label")}
            self.assertTrue({confirm, "Отмена", "Имя файла:", "Типы файлов:"} <= names, sorted(names))
            press(find(dialog, "push button", "Отмена"))
            wait_for(f"the dialog of {button} to close", lambda: find(application, "dialog") is None)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    SLOW_READ = os.path.abspath(sys.argv.pop(1))
    start_buses()
    try:
        unittest.main(verbosity=2)
    finally:
        stop_buses()
