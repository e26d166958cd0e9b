#!/usr/bin/env python3
"""Files handed to the running window that cannot be read or copied, through the screen.

A second start hands the running window, in turn: a song file whose read fails (EIO:
a link to the memory of the process, /proc/self/mem, read at address 0), a page whose
read fails the same way, and a good song file while a file stands where the inbox
folder must be made (so its copy cannot be made). Each ends in one alert, read over the
accessibility bus, that says that cause in its own words (the file "could not be read",
"could not be copied"), never that it "holds no song"; its OK button gets a real click,
and `zorvi` finds the library as it was. Then a backup page of another library, whose
one-song playlist holds a song in a key of its own, is handed over: the playlist comes
back, and the song's own key stays its own. At a screen scale of 1 or 2. Skips (77)
without Xvfb, the buses or the tools.

usage: failed_hand_over_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

OPENING = "Opening Songs"
HOLDS_NO_SONG = "holds no song"


def other_library(cli, folder):
    """A song file and a backup page made by another library."""
    home = os.path.join(folder, "other")
    for args in (["add", "--title", "Handed Solo", "--composer", "Me", "--style", "Pop-Rock",
                  "--key", "F", "--chart", "F Bb C F"],
                 ["add", "--title", "Handed Pair", "--composer", "Me", "--style", "Pop-Rock",
                  "--key", "G", "--chart", "G C D G"],
                 ["playlist", "create", "Handed Set"],
                 ["playlist", "add", "Handed Set", "Handed Solo"],
                 ["playlist", "add", "Handed Set", "Handed Pair"],
                 ["playlist", "create", "Handed Alone"],
                 ["playlist", "add", "Handed Alone", "Handed Solo"],
                 ["set-key", "Handed Solo", "A", "--playlist", "Handed Alone"]):
        subprocess.run([cli, "--home", home] + args, check=True, capture_output=True)
    song_file = os.path.join(folder, "Handed Set.zvb")
    page = os.path.join(folder, "handed-backup.html")
    for args in (["export", "--format", "zvb", "--playlist", "Handed Set", "-o", song_file],
                 ["export", "--format", "html", "--backup", "-o", page]):
        subprocess.run([cli, "--home", home] + args, check=True, capture_output=True)
    return song_file, page


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    folder = tempfile.mkdtemp()
    try:
        song_file, backup = other_library(cli, folder)
        unreadable_file = os.path.join(folder, "unreadable.zvb")
        unreadable_page = os.path.join(folder, "unreadable.html")
        for path in (unreadable_file, unreadable_page):
            os.symlink("/proc/self/mem", path)
        with sh.Screen(program, cli=cli, scale=scale) as s:
            s.get_started()
            before = s.zorvi("list")
            inbox = os.path.join(s.home, "Documents", "Inbox")

            def told(what, argument, expected, picture=None):
                s.hand_over(argument)
                alert = s.wait(f"the alert of {what}", lambda: s.find("alert", OPENING), 60)[0]
                message = alert.description
                labels = [label.name for label in s.find("label", under=alert)]
                if message != expected:
                    failures.append(f"{what}: the alert reads {message!r}, not {expected!r}")
                if HOLDS_NO_SONG in message:
                    failures.append(f"{what}: the alert says the file holds no song")
                if message not in labels:
                    failures.append(f"{what}: no label reads the alert's message {message!r}")
                if picture:
                    s.settled().save(os.path.abspath(picture))
                s.click(s.find("push button", "OK", under=alert)[0])
                s.wait_gone("alert", OPENING)
                if s.find("alert", OPENING):
                    failures.append(f"{what}: a second alert followed the first")
                if s.zorvi("list") != before:
                    failures.append(f"{what}: the library changed")

            told("a song file that cannot be read", unreadable_file,
                 f"{unreadable_file} could not be read.",
                 f"failed_hand_over_screen-{scale}x-read.png")
            told("a page that cannot be read", unreadable_page,
                 f"{unreadable_page} could not be read.")
            shutil.rmtree(inbox, ignore_errors=True)
            with open(inbox, "w") as blocker:
                blocker.write("in the way of the inbox\n")
            told("a song file whose copy cannot be made", song_file,
                 f"{song_file} could not be copied into the library's inbox, so nothing was "
                 "imported.", f"failed_hand_over_screen-{scale}x-copy.png")
            os.remove(inbox)

            # A backup page gives back its one-song playlist, in its own key.
            s.hand_over(backup)
            s.wait("the backup's one-song playlist",
                   lambda: "Handed Alone\t1" in s.zorvi("playlists").splitlines(), 60)
            settings = json.loads(s.zorvi("defaults", "dump", "--json"))
            keys = settings.get("PLAYLISTS_TRANSPOSITIONS", {}).get("Handed Alone", {})
            if keys.get("Handed Solo") != "9":
                failures.append(f"the one-song playlist's key came back as {keys!r}")
            main = dict(zip(settings.get("TRANSPOSED_SONG_TITLES", []),
                            settings.get("TRANSPOSED_SONG_VALUES", [])))
            if "Handed Solo" in main:
                failures.append(f"the playlist's key became the song's own: {main!r}")
            if not s.alive():
                failures.append("the program ended after the hand-overs")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return sh.report(failures, "a handed-over file that cannot be read or copied says why")


if __name__ == "__main__":
    sh.run(main)
