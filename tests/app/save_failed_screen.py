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
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

CHART = "[T44C^7 |A-7 |D-7 |G7 Z"
TITLES = ["Full Screen Disk One", "Full Screen Disk Two"]
PLAYLIST = "Full Screen Disk Gig"
ALERT = "Your Library Could Not Be Saved"
RETRY = ("Zorvi Pro tries again at your next change, when its window loses the focus and "
         "when you quit.")


def link(titles, playlist):
    fields = []
    for title in titles:
        fields += [title, "Someone", "Medium Swing", "C", "4/4", CHART]
    return "zorvibook://" + urllib.parse.quote("=".join(fields + [playlist]), safe="")


def fill(folder):
    """Takes every free block of the disk, and what a partly written block left."""
    for name, block in (("filler", b"f" * 4096), ("filler-tail", b"f")):
        try:
            with open(os.path.join(folder, name), "wb", buffering=0) as filler:
                while True:
                    filler.write(block)
        except OSError:
            pass


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as root:
        disk = os.path.join(root, "disk")
        os.makedirs(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", disk],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            print("skip: a small tmpfs cannot be mounted here (%s)" % mounted.stderr.strip())
            return 77
        try:
            return run(disk)
        finally:
            subprocess.run(["umount", "-l", disk], capture_output=True)


def run(disk):
    program, cli = sys.argv[1], sys.argv[2]
    home = os.path.join(disk, "home")
    failures = []
    with sh.Screen(program, cli=cli, env={"ZORVI_HOME": home}) as s:
        s.get_started()
        library = os.path.join(home, "Documents", "UserSongs.plist")
        s.wait("the first library", lambda: os.path.exists(library), 60)
        fill(disk)
        second = subprocess.run([program, link(TITLES, PLAYLIST)], env=s.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=120)
        if second.returncode != 0:
            return sh.report([f"the second start ended with {second.returncode}"])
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
        for name in ("filler", "filler-tail"):
            os.remove(os.path.join(disk, name))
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
