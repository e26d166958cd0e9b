#!/usr/bin/env python3
"""A library save that fails on a full disk, as the user meets it on the screen.

The program's home lives on a small disk of its own (a 4 MB tmpfs). The disk is filled,
a second start hands the running window a playlist link of two songs, and its save
fails: the window's alert, read over the accessibility bus, says that the library could
not be saved, why, and when the program tries again. The disk is freed, the alert's OK
gets a real click and the program ends with SIGTERM: `zorvi` then finds both songs and
their playlist. Skips (77) where a tmpfs cannot be mounted or without Xvfb, the buses
or the tools.

usage: save_failed_screen.py ZORVI-PRO ZORVI
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    import program_support as support  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

TITLES = ["Full Screen Disk One", "Full Screen Disk Two"]
PLAYLIST = "Full Screen Disk Gig"
ALERT = "Your Library Could Not Be Saved"
RETRY = ("Zorvi Pro tries again at your next change, when its window loses the focus and "
         "when you quit.")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as root, support.small_disk(root) as disk:
        return run(disk) if disk else 77


def run(disk):
    program, cli = sys.argv[1], sys.argv[2]
    home = os.path.join(disk, "home")
    failures = []
    with sh.Screen(program, cli=cli, env={"ZORVI_HOME": home}) as s:
        s.get_started()
        library = os.path.join(home, "Documents", "UserSongs.plist")
        s.wait("the first library", lambda: os.path.exists(library), 60)
        support.fill(disk)
        s.hand_over(support.legacy_link(TITLES, PLAYLIST))
        alert = s.wait("the failed save's alert", lambda: s.find("alert", ALERT), 90)[0]
        message = alert.description
        if not message.startswith("The file could not be written. "):
            failures.append(f"the alert does not say what failed: {message!r}")
        if RETRY not in message:
            failures.append(f"the alert does not say when it tries again: {message!r}")
        if "No space left on device" not in message:
            failures.append(f"the alert does not say why: {message!r}")
        labels = [label.name for label in s.find("label", under=alert)]
        if message not in labels:
            failures.append(f"no label reads the alert's message (labels {labels!r})")
        s.settled().save(os.path.abspath("save_failed_screen-alert.png"))
        support.free(disk)
        s.click(s.find("push button", "OK", under=alert)[0])
        s.wait_gone("alert", ALERT)
        if not s.alive():
            failures.append("the program ended after the failed save")
    # The Screen ended the program with SIGTERM; its quit saves what failed before.
    listed = subprocess.run([cli, "--home", home, "list"], capture_output=True, text=True)
    titles = listed.stdout.splitlines()
    for title in TITLES:
        if title not in titles:
            failures.append(f"{title!r} is not in the library after the quit")
    shown = subprocess.run([cli, "--home", home, "playlists"], capture_output=True, text=True)
    counts = dict(line.rpartition("\t")[::2] for line in shown.stdout.splitlines())
    if counts.get(PLAYLIST) != str(len(TITLES)):
        failures.append(f"{PLAYLIST!r} holds {counts.get(PLAYLIST)} songs after the quit")
    return sh.report(failures, "the failed save is an alert that says when it is tried again")


if __name__ == "__main__":
    sh.run(main)
