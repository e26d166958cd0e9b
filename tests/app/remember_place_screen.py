#!/usr/bin/env python3
"""The window comes back where the user left it: the song on the song screen and the tab
shown at the quit (Ctrl+Q) are shown again at the next start on the same home.
Skips (77) without Xvfb, the buses or the tools.

usage: remember_place_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SONG = "Descending Blues"


def song_shown(s):
    """The song screen's title in its navigation bar."""
    return any(a.name == SONG for a in s.find("label"))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait("the song on the song screen", lambda: song_shown(s), 15)
        tabs = s.wait_showing("page tab list")
        s.click(s.find("page tab", "Playlists", under=tabs)[0])
        s.wait("the Playlists tab", lambda: tabs.name == "Playlists", 10)
        s.key("ctrl+q")
        s.restart()
        tabs = s.wait_showing("page tab list")
        try:
            s.wait("the song of the last quit", lambda: song_shown(s), 20)
        except AssertionError:
            failures.append(f"the next start does not show {SONG!r}")
        if tabs.name != "Playlists":
            failures.append(f"the next start shows the {tabs.name!r} tab, not Playlists")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
