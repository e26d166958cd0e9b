#!/usr/bin/env python3
"""Delete asks before it trashes a song that is in playlists, through the screen.

The row's Trash takes a song out of its playlists as it goes to the trash; the Delete
key, which does what that menu item does, may not do more without asking. A song in two
playlists, selected with a click in the Songs list: Delete must ask, naming both
playlists; Cancel keeps the song (in the list and in both playlists, read back through
zorvi); Delete again and Move to Trash trashes it. A song in no playlist: Delete trashes
it at once, as before, saying so in the status.

usage: trash_question_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SONG = "Bossa Practice"
LONE = "Dorian Vamp"
PLAYLISTS = ("Gigs", "Sunday Set")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    cli = sys.argv[2]

    def prepare(home):
        for name in PLAYLISTS:
            sh.zorvi(cli, home, "playlist", "create", name)
            sh.zorvi(cli, home, "playlist", "add", name, SONG)

    failures = []
    with sh.Screen(sys.argv[1], cli=cli, prepare=prepare) as s:
        s.get_started()

        def in_playlists(title):
            return [name for name in PLAYLISTS
                    if title in s.zorvi("list", "--playlist", name).splitlines()]

        def trashed(title):
            return title in s.zorvi("list", "--trash").splitlines()

        def question():
            """The alert's text (its labels), once it shows."""
            alerts = s.find("alert")
            return " ".join(label.name or "" for a in alerts for label in s.find("label", under=a))

        s.click(s.wait_showing("table cell", SONG))
        s.wait("the song on the song screen", lambda: s.shown_song() == SONG)
        s.key("Delete")
        try:
            text = s.wait("a question before the trash", question, 10)
            missing = [name for name in PLAYLISTS if f"\u201c{name}\u201d" not in text]
            if missing:
                failures.append(f"the question {text!r} does not name {missing}")
            s.click(s.wait_showing("push button", "Cancel"))
            s.wait_gone("push button", "Move to Trash")
            if trashed(SONG) or in_playlists(SONG) != list(PLAYLISTS):
                failures.append(f"Cancel did not keep {SONG!r}: trashed {trashed(SONG)}, "
                                f"in {in_playlists(SONG)}")
            if not s.find("table cell", SONG):
                failures.append(f"after Cancel, {SONG!r} left the list")
            s.click(s.wait_showing("table cell", SONG))
            s.key("Delete")
            s.click(s.wait_showing("push button", "Move to Trash", 10))
            s.wait(f"{SONG!r} in the trash", lambda: trashed(SONG), 10)
            s.wait_gone("table cell", SONG, 10)
        except AssertionError as error:
            failures.append(f"Delete on a song in two playlists: {error} (trashed: "
                            f"{trashed(SONG)}, in {in_playlists(SONG)})")

        s.click(s.wait_showing("table cell", LONE))
        s.wait("the song on the song screen", lambda: s.shown_song() == LONE)
        s.key("Delete")
        try:
            s.wait(f"{LONE!r} in the trash", lambda: trashed(LONE), 10)
            s.wait("the status that says so", lambda: [
                bar for bar in s.find("progress bar") if "is in the Trash" in (bar.name or "")], 10)
            if s.find("push button", "Move to Trash"):
                failures.append(f"Delete on {LONE!r}, in no playlist, asked first")
        except AssertionError as error:
            failures.append(f"Delete on a song in no playlist: {error}")
    return sh.report(failures, "Delete asks before it takes a song out of playlists")


if __name__ == "__main__":
    sh.run(main)
