#!/usr/bin/env python3
"""SIGTERM with a sound server running, through the screen.

The band's output stream, open from the start, is a client of the server, which holds
most of a second of its blocks. Once the stream plays into the server, a second start
hands a song over and SIGTERM follows at once: the window goes at once, the program
ends soon after (it does not wait for the server to play out what it holds), and the
next start finds the song in the library (the quit saved it).

usage: quit_sound_screen.py ZORVI-PRO ZORVI
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

TITLE = "Handed Over Before The Quit"
WINDOW_GONE_MS = 200
ENDED_MS = 600  # the stream aborted, the sound libraries closed; a drain took 750+


def song_link(zorvi):
    with tempfile.TemporaryDirectory() as source:
        def run(*arguments):
            return subprocess.run([zorvi, "--home", source, *arguments], check=True,
                                  capture_output=True, text=True).stdout
        run("add", "--title", TITLE, "--composer", "Me", "--style", "Medium Swing", "--key",
            "C", "--chart", "[T44C^7 |A-7 |D-7 |G7 Z")
        return run("export", "--format", "link", TITLE).strip()


def window_showing(s):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Zorvi Pro"],
                           env=s.env, capture_output=True, text=True)
    return bool(found.stdout.split())


def streams_playing(sound):
    """The server's streams from clients (the band's output once it is open)."""
    listed = subprocess.run(["pactl", "list", "short", "sink-inputs"],
                            env=dict(os.environ, **sound.env), capture_output=True, text=True)
    return listed.stdout.strip()


def main():
    failures = []
    if not shutil.which("pactl"):
        raise sh.Skip("pactl is missing")
    link = song_link(sys.argv[2])
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
        # The device opens on a thread of its own at the start; a quit before it is
        # open waits for the opening, which is not what this checks.
        s.wait("the band's stream in the sound server", lambda: streams_playing(sound), 60)
        handed = subprocess.run([sys.argv[1], link], env=s.env, capture_output=True, timeout=60)
        if handed.returncode != 0:
            failures.append(f"the second start ended with {handed.returncode}")
        s.wait("the handed-over song in the list",
               lambda: s.find("table cell", TITLE, showing=False), 60)
        if not window_showing(s):
            failures.append("no window of the program is showing before the quit")

        program = s.children[-1]
        start = time.monotonic()
        program.send_signal(signal.SIGTERM)
        gone = None
        while program.poll() is None and time.monotonic() - start < 20:
            if gone is None and not window_showing(s):
                gone = time.monotonic() - start
            time.sleep(0.005)
        ended = time.monotonic() - start
        gone = ended if gone is None else gone
        print(f"after SIGTERM: window gone in {gone * 1000:.0f} ms, "
              f"program ended in {ended * 1000:.0f} ms")
        if program.poll() is None:
            failures.append("the program still runs 20 s after SIGTERM")
        elif program.returncode != 0:
            failures.append(f"the program ended with {program.returncode} after SIGTERM")
        # A sanitizer build also checks for leaks as it ends: its bounds scale.
        if gone * 1000 > WINDOW_GONE_MS * sh.TIME_SCALE:
            failures.append(f"the window went {gone * 1000:.0f} ms after SIGTERM "
                            f"(at most {WINDOW_GONE_MS * sh.TIME_SCALE:.0f})")
        if ended * 1000 > ENDED_MS * sh.TIME_SCALE:
            failures.append(f"the program ended {ended * 1000:.0f} ms after SIGTERM "
                            f"(at most {ENDED_MS * sh.TIME_SCALE:.0f})")
        if TITLE not in s.zorvi("list").splitlines():
            failures.append("the handed-over song is not in the library after the quit")
    return sh.report(failures, "checked through the screen with a sound server")


if __name__ == "__main__":
    sh.run(main)
