#!/usr/bin/env python3
"""A playlist's search field dims in edit mode, and comes back after, through the screen.

In a user playlist, Edit makes the search field inert, and it must look so: a grab of
the field once the fade ends is far darker (its text field's light background mostly
gone) than before. Done gives it back as it was, picture for picture, and typing into
it searches again.

usage: playlist_edit_search_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Edit Rehearsal"
SONGS = ["Bossa Practice", "Dorian Vamp"]


def brightness(picture):
    return sum(picture.rgb) / max(len(picture.rgb), 1)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sh.Screen(program, cli=cli, prepare=prepare) as s:
        s.get_started()
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", PLAYLIST))
        s.wait_showing("table cell", "1. " + SONGS[0])
        field = s.box(s.wait_showing("text", "Search"))
        browsing = s.settled(field)
        s.click(s.wait_showing("push button", "Edit"))
        s.wait_showing("push button", "Done")
        editing = s.settled(field)
        editing.save("playlist-edit-search.png")
        if brightness(editing) > 0.6 * brightness(browsing):
            failures.append(f"in edit mode the search field is not dimmed (brightness "
                            f"{brightness(editing):.0f}, {brightness(browsing):.0f} before)")
        s.click(s.wait_showing("push button", "Done"))
        s.wait_showing("push button", "Edit")
        if s.settled(field) != browsing:
            failures.append("after Done the search field does not look as it did")
        s.click(field)
        s.type("dorian")
        try:
            s.wait("the search after Done", lambda: not s.find("table cell", "1. " + SONGS[0]), 10)
        except AssertionError as error:
            failures.append(str(error))
    return sh.report(failures, "the search field dims in edit mode")


if __name__ == "__main__":
    sh.run(main)
