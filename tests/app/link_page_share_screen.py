#!/usr/bin/env python3
"""A song-link page shared from a list goes to another program, through the screen.

A row's More ▸ Share and a playlist's Share ▸ Zorvi Pro Format write a link page (.html)
and open the share dialog: it offers to open the page, save it where the user chooses
or copy it, but not "Save to Documents" (the save of the song screen's exports). Each
dialog is found by its "Save As…" button, checked, and closed with Escape.

usage: link_page_share_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Share Rehearsal"
SONG = "Bossa Practice"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        sh.zorvi(cli, home, "playlist", "add", PLAYLIST, SONG)

    def check(where):
        s.wait_showing("push button", "Save As\u2026", 15)
        for name in ("Open with Default Application", "Copy to Clipboard"):
            if not s.find("push button", name):
                failures.append(f"{where}: the share dialog has no {name!r}")
        if s.find("push button", "Save to Documents"):
            failures.append(f"{where}: the share dialog of a link page offers Save to Documents")
        s.key("Escape")
        s.wait_gone("push button", "Save As\u2026", 15)

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG), button=3)
        s.click(s.wait_showing("menu item", "More"))
        s.wait_showing("popup menu", SONG)
        s.click(s.wait_showing("menu item", "Share"))
        check("a row's More, Share")

        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", PLAYLIST))
        s.wait_showing("table cell", "1. " + SONG)
        # The playlist's own, in its tool bar under the list (the song screen has one too).
        shares = s.wait("the Share buttons", lambda: s.find("push button", "Share"))
        s.click(min(shares, key=lambda b: s.box(b)[0]))
        s.click(s.wait_showing("menu item", "Zorvi Pro Format"))
        check("a playlist's Share, Zorvi Pro Format")
    return sh.report(failures, "a link page's share dialog has no Save to Documents")


if __name__ == "__main__":
    sh.run(main)
