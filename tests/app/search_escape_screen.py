#!/usr/bin/env python3
"""Escape ends the search of every list that has one, wherever its keyboard is, through
the screen.

The lists with a search field: the Songs list, the composers (the Songs tab sorted by
composer) and a user playlist. In each, a search narrows the rows; Escape must empty
the field and bring every row back, with the keyboard in the field and with it in the
results after a click on one of them (on the composers, whose click opens the composer's
songs, a click just under the last result). A playlist's Edit, off while it searches, is on
again after.

usage: search_escape_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Escape Rehearsal"
PLAYLIST_SONGS = ["Bossa Practice", "Top to Coda", "Dorian Vamp"]
COMPOSER = "Ann Escape"

# The list, the text searched, a row the search keeps (clicked as the result) and a row
# it hides.
LISTS = [
    ("the Songs list", "vamp", "Dorian Vamp", "Bossa Practice"),
    ("the composers", "escape", COMPOSER, "Zorvi Exercises"),
    ("a playlist", "top", "Top to Coda", "1. Bossa Practice"),
]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "add", "--title", "Escape Tune", "--composer", COMPOSER,
                 "--style", "Bossa Nova", "--key", "C", "--chart", "*A[T44C^7   |C^7   Z")
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in PLAYLIST_SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        s.get_started()

        def rows():
            return [c.name for c in s.find("table cell")]

        def enabled(name):
            found = s.find("push button", name)
            return bool(found) and found[0].getState().contains(s.pyatspi.STATE_ENABLED)

        def open_list(name):
            if name == "the composers":
                s.click(s.wait_showing("push button", "Sort"))
                s.settled()  # the sort sheet, out of the accessibility tree
                s.key("Down", "Down", "Return")
                s.wait_showing("table cell", "Zorvi Exercises")
            elif name == "a playlist":
                s.click(s.wait_showing("page tab", "Playlists"))
                s.click(s.wait_showing("table cell", PLAYLIST))
                s.wait_showing("table cell", "1. " + PLAYLIST_SONGS[0])

        for name, text, kept, hidden in LISTS:
            open_list(name)
            field = s.wait_showing("text", "Search")
            for where in ("the field", "the results"):
                s.click(field)
                s.type(text)
                try:
                    s.wait("the search to narrow the rows",
                           lambda: hidden not in rows() and any(r.endswith(kept) for r in rows()),
                           15)
                except AssertionError:
                    failures.append(f"{name}: {text!r} did not narrow the rows: {rows()}")
                    break
                if where == "the results":
                    result = [c for c in s.find("table cell") if c.name.endswith(kept)][0]
                    if name == "the composers":
                        # A composer clicked opens its songs: the keyboard goes to the
                        # results with a click just under the last of them.
                        x, y, w, h = s.box(result)
                        s.click((x + w // 2, y + h + h // 2))
                    else:
                        s.click(result)
                        s.wait("the result on the song screen", lambda: s.shown_song() == kept)
                s.key("Escape")
                try:
                    s.wait("every row back", lambda: hidden in rows(), 10)
                except AssertionError:
                    failures.append(f"{name}: Escape in {where} left the search "
                                    f"{field.queryText().getText(0, -1)!r}")
                    s.click(field)
                    s.key("ctrl+a", "BackSpace", "Escape")
                    continue
                if field.queryText().getText(0, -1):
                    failures.append(f"{name}: Escape in {where} left "
                                    f"{field.queryText().getText(0, -1)!r} in the field")
                if name == "a playlist" and not enabled("Edit"):
                    failures.append(f"{name}: after Escape in {where} Edit stays off")
    return sh.report(failures, "Escape ends the search of every list")


if __name__ == "__main__":
    sh.run(main)
