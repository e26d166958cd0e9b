#!/usr/bin/env python3
"""A library whose folder can only be read, as the user meets it on the screen.

The home's Documents folder is made read-only before the start (a read-only bind mount
as root, whom `chmod` does not stop; `chmod a-w` otherwise). The start's alert, read
over the accessibility bus, is titled as read-only and says so. Songs viewed, with the
window sent to the back after each, bring no alert (the program's own record of what
was viewed is no change of the user's). A Trash chosen from a
row's menu with real clicks is refused: its alert names the reason, the row is back in
the list and `zorvi` finds nothing in the trash. A link handed over by a second start
is refused before it shows a song. The quit then ends with status 1 (a change was not
stored). After a start on the same read-only folder, the folder is made writable: a
Trash and a hand-over are stored, and the quit ends with status 0. Skips (77) where
root cannot bind-mount, or without Xvfb, the buses or the tools.

usage: read_only_library_screen.py ZORVI-PRO ZORVI
"""
import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

READ_ONLY = "Your Library Can Only Be Read"
START_TEXT = "The library was read, but its folder cannot be written"
REFUSED_TEXT = "The change was not kept, because the library can only be read here ("
IMPORT_TEXT = "The library can only be read here ("
SONG = "Bossa Practice"
VIEWED = "Breaks and N.C."
IMPORTED = "Read Only Handed Over"


class Folder:
    """The Documents folder made read-only and writable again, as its user cannot undo."""

    def __init__(self, path):
        self.path, self.mounted = path, False
        self.as_root = os.geteuid() == 0
        self.reason = "Read-only file system" if self.as_root else "Permission denied"

    def read_only(self):
        if self.as_root:
            if not self.mounted:
                done = subprocess.run(["mount", "--bind", self.path, self.path],
                                      capture_output=True, text=True)
                if done.returncode != 0:
                    raise sh.Skip("a bind mount cannot be made here: " + done.stderr.strip())
                self.mounted = True
            subprocess.run(["mount", "-o", "remount,bind,ro", self.path], check=True)
        else:
            for name in [""] + os.listdir(self.path):
                target = os.path.join(self.path, name)
                os.chmod(target, os.stat(target).st_mode & ~0o222)

    def writable(self):
        if self.as_root:
            subprocess.run(["mount", "-o", "remount,bind,rw", self.path], check=True)
        else:
            for name in [""] + os.listdir(self.path):
                target = os.path.join(self.path, name)
                os.chmod(target, os.stat(target).st_mode | stat.S_IWUSR)

    def release(self):
        """Gives the folder back before the home is removed."""
        if self.mounted:
            subprocess.run(["umount", "-l", self.path], check=False)
            self.mounted = False
        elif not self.as_root and os.path.isdir(self.path):
            self.writable()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    folder = {}

    def prepare(home):
        # A first run's library, then its folder read-only.
        sh.zorvi(cli, home, "list")
        folder["it"] = Folder(os.path.join(home, "Documents"))
        folder["it"].read_only()

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        try:
            run(s, folder["it"], failures)
        finally:
            folder["it"].release()
    return sh.report(failures, "a library that can only be read keeps no change it cannot store")


def run(s, folder, failures):
    def alert(title, what):
        found = s.wait(what, lambda: s.find("alert", title), 60)[0]
        labels = [label.name for label in s.find("label", under=found)]
        if found.description not in labels:
            failures.append(f"{what}: no label reads the message (labels {labels!r})")
        return found

    def dismiss(found, title):
        s.click(s.find("push button", "OK", under=found)[0])
        s.wait_gone("alert", title)

    def start_alert(what):
        found = alert(READ_ONLY, what)
        message = found.description
        if not message.startswith(START_TEXT) or not message.endswith(folder.reason):
            failures.append(f"{what} reads {message!r}")
        dismiss(found, READ_ONLY)

    def trash(title):
        s.click(s.wait_showing("table cell", title), button=3)
        s.click(s.wait_showing("menu item", "Trash"))

    start_alert("the start's alert")
    if s.find("push button", "Get Started"):
        s.get_started()

    # A song shown is the program's own record of what was viewed, no change of the
    # user's: the window going to the back (where it saves) and another song refuse
    # nothing and say nothing.
    for title in (VIEWED, SONG):
        s.click(s.wait_showing("table cell", title))
        s.wait(f"{title!r} on the song screen", lambda: s.shown_song() == title)
        s.to_the_back()
        try:
            s.wait("an alert", lambda: s.find("alert"), 2)
            failures.append(f"an alert after {title!r} was viewed: "
                            f"{[a.description for a in s.find('alert')]!r}")
            for found in s.find("alert"):
                dismiss(found, found.name)
        except AssertionError:
            pass

    # A Trash is refused and said, with its reason; the list shows what is stored.
    trash(SONG)
    refused = alert(READ_ONLY, "the refused Trash's alert")
    message = refused.description
    if not message.startswith(REFUSED_TEXT) or folder.reason not in message or "%@" in message:
        failures.append(f"the refused Trash's alert reads {message!r}")
    s.settled().save(os.path.abspath("read_only_library_screen-refused.png"))
    dismiss(refused, READ_ONLY)
    try:
        s.wait_showing("table cell", SONG, 15)
    except AssertionError:
        failures.append(f"{SONG!r} is not in the list after the refused Trash")
    if SONG in s.zorvi("list", "--trash").splitlines():
        failures.append(f"{SONG!r} is in the stored trash")

    # An import is refused before it shows anything.
    s.hand_over(legacy_link([IMPORTED]))
    opened = alert("Opening Songs", "the refused import's alert")
    if not opened.description.startswith(IMPORT_TEXT) or folder.reason not in opened.description:
        failures.append(f"the refused import's alert reads {opened.description!r}")
    dismiss(opened, "Opening Songs")
    if s.find("table cell", IMPORTED):
        failures.append(f"{IMPORTED!r} shows in the list though it was not stored")

    # A quit after a refused change is no success (the window takes the keys again first:
    # the alerts that had them are gone).
    s.click(s.wait_showing("page tab", "Songs"))
    s.key("ctrl+q")
    try:
        s.restart(status=1)
    except AssertionError as why:
        failures.append(str(why))
        s.grab(path=os.path.abspath("read_only_library_screen-quit.png"))
        return

    # Read-only at the start again; then the folder can be written: changes are kept.
    start_alert("the second start's alert")
    folder.writable()
    trash(SONG)
    try:
        s.wait("the Trash stored", lambda: SONG in s.zorvi("list", "--trash").splitlines(), 30)
    except AssertionError:
        failures.append("the Trash was not stored once the folder could be written")
    s.hand_over(legacy_link([IMPORTED]))
    try:
        s.wait("the handed-over song on the song screen", lambda: s.shown_song() == IMPORTED, 60)
    except AssertionError:
        failures.append(f"the song screen shows {s.shown_song()!r}, not {IMPORTED!r}")
    if s.find("alert", READ_ONLY) or s.find("alert", "Your Library Could Not Be Saved"):
        failures.append("an alert says the library could not be saved once it could be written")
    s.settled().save(os.path.abspath("read_only_library_screen-writable.png"))
    s.click(s.wait_showing("page tab", "Songs"))
    code = s.quit()
    if code != 0:
        failures.append(f"the quit after stored changes ended with {code}")
    if IMPORTED not in s.zorvi("list").splitlines():
        failures.append(f"{IMPORTED!r} is not stored after the quit")
    if SONG not in s.zorvi("list", "--trash").splitlines():
        failures.append(f"{SONG!r} is not in the stored trash after the quit")


if __name__ == "__main__":
    sh.run(main)
