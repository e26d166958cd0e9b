#!/usr/bin/env python3
"""Every list a song is edited or duplicated from ends alike, through the screen.

For each list (the Songs list, a composer's songs, a style's songs, a playlist, a
search's results) another song is on the song screen first; then a song of the list is
edited (the row's More sheet where the list has one, else the song screen's Editor
menu) and the editor closed with Done; then another is duplicated and saved. After the
editor has gone the song screen shows the song edited, or the duplicate (read from the
navigation bar's title), and the list's highlighted rows (the tree's selected cells)
are those that stand for that song, no other. A duplicate from a composer's or style's
list takes that list off the stack. The duplicates are read back with `zorvi list`.

usage: list_edit_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Gig"
PLAYLIST_SONGS = ["Bossa Practice", "Lydian Float", "Phrygian Vamp"]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in PLAYLIST_SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        s.get_started()
        selected_state = s.pyatspi.STATE_SELECTED

        def selected():
            return sorted(c.name for c in s.find("table cell")
                          if c.getState().contains(selected_state))

        def open_row(name, shown):
            s.click(s.wait_showing("table cell", name))
            s.wait(f"{shown!r} on the song screen", lambda: s.shown_song() == shown)

        def from_row(name, item):
            """The row's context menu ▸ More ▸ the item."""
            s.click(s.wait_showing("table cell", name), button=3)
            s.click(s.wait_showing("menu item", "More"))
            s.click(s.wait_showing("menu item", item))

        def from_song_screen(item):
            s.click(s.wait_showing("push button", "Editor"))
            s.click(s.wait_showing("menu item", item))

        def close_editor(save):
            s.click(s.wait_showing("push button", "Done"))
            if save:
                s.click(s.wait_showing("menu item", "Save"))
            s.wait_gone("push button", "Insert Cell")

        def check(case, shown, marked):
            try:
                s.wait(f"{case}: {shown!r} on the song screen",
                       lambda: s.shown_song() == shown, 10)
                s.wait(f"{case}: the rows {marked} highlighted", lambda: selected() == marked, 10)
            except AssertionError as error:
                failures.append(f"{error} (the song screen shows {s.shown_song()!r}, the "
                                f"highlighted rows are {selected()})")

        def sort_by(choice):
            s.click(s.wait_showing("push button", "Sort"))
            s.click(s.wait_showing("menu item", choice))

        def songs_list():
            pass

        def composer_list():
            sort_by("Composer")
            s.click(s.wait_showing("table cell", "Zorvi Exercises"))

        def style_list():
            sort_by("Style")
            s.click(s.wait_showing("table cell", "Medium Swing"))

        def playlist():
            s.click(s.wait_showing("page tab", "Playlists"))
            s.click(s.wait_showing("table cell", PLAYLIST))

        def search():
            s.click(s.wait_showing("page tab", "Songs"))
            s.click(s.wait_showing("text", "Search"))
            s.type("vamp")

        # Each list: how to reach it, the row shown first, the row edited and the row
        # duplicated, the route to the editor, the rows that stand for the song edited
        # and for the saved duplicate, and the back button of a list that must go.
        # (A playlist's rows are never left highlighted: a click opens and lets go.)
        cases = [
            ("the Songs list", songs_list, "Afro Twelve-Eight Vamp", "Dorian Vamp",
             "Descending Blues", "row", ["Dorian Vamp"], ["Descending Blues 1"], None),
            ("a composer's songs", composer_list, "Bossa Practice", "Cha Cha Practice",
             "Dominant Cycle", "row", ["Cha Cha Practice"], ["Zorvi Exercises"], "Composers"),
            ("a style's songs", style_list, "Jazz Blues in F", "Minor Blues in C",
             "Jazz Blues in F", "row", ["Minor Blues in C"], ["Medium Swing"], "Styles"),
            ("a playlist", playlist, "1. Bossa Practice", "2. Lydian Float",
             "3. Phrygian Vamp", "song screen", [], [], None),
            ("a search's results", search, "Dorian Vamp", "Five-Four Vamp", "Mixolydian Vamp",
             "song screen", ["Five-Four Vamp"], ["Mixolydian Vamp 1"], None),
        ]

        def title_of(row):
            return row.split(". ", 1)[-1]

        for case, reach, first, edited, duplicated, route, marks_edited, marks_copy, back in cases:
            reach()
            open_row(first, title_of(first))
            for row, item, save, shown, marks in [
                    (edited, "Edit", False, title_of(edited), marks_edited),
                    (duplicated, "Duplicate", True, title_of(duplicated) + " 1", marks_copy)]:
                if route == "row":
                    from_row(row, item)
                else:
                    open_row(row, title_of(row))
                    from_song_screen(item)
                close_editor(save)
                check(f"{case}, {item} then Done", shown, marks)
            copy = title_of(duplicated) + " 1"
            if back and s.find("push button", back):
                failures.append(f"{case}: the list stays on screen after a duplicate")
                s.click(s.find("push button", back)[0])
            if copy not in s.zorvi("list").splitlines():
                failures.append(f"{case}: {copy!r} is not in the library")
            if back:
                sort_by("Title")
            if case == "a playlist":
                s.click(s.wait_showing("push button", "Playlists"))
    return sh.report(failures, "every list shows the song edited or duplicated after the editor")


if __name__ == "__main__":
    sh.run(main)
