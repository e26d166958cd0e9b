#!/usr/bin/env python3
"""The page-turner's pedals while the keyboard is not on the song screen, through the screen.

Pedal input on, the first-launch pedals: PgUp "BACK", PgDown "__STOP__", Left "NEXT",
Right "__PLAY__". A musician chooses a song with a click in a list and then steps on a
pedal, so the list (or a button beside it) still has the keyboard: each pedal's command
must run all the same, and the list must not take the key (PgDown moved its row, Left and
Right did nothing). Tried with the keyboard in the Songs list, in a playlist, in the
tab bar, in the empty search field and in a composer's songs, each time: Left shows the
next song, PgUp the one before, Right plays, PgDown stops, and a row the list shows chosen
is the shown song's (the empty field, which has no use for those keys, stays empty). A
field with text keeps its caret keys: Left in it starts nothing; PgUp, of no use there,
still runs its command. The band
plays on a private sound server (sound_server.py).

usage: pedal_lists_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

PLAYLIST = "Pedal Rehearsal"
SONGS = ["Dorian Vamp", "Cha Cha Practice", "Bossa Practice"]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "defaults", "set", "AirTurnEnabled", "true")
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in SONGS:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sound_server.NullSound() as sound, \
            sh.Screen(program, cli=cli, env=sound.env, prepare=prepare) as s:
        s.get_started()
        play = s.play_button()

        def chosen_rows():
            return [c.name for c in s.find("table cell")
                    if c.getState().contains(s.pyatspi.STATE_SELECTED)]

        def pedals(where, first, second=None):
            """The four pedals with the keyboard where a click left it, `first` shown
            (`second` the song NEXT shows; none: any other)."""
            steps = [("Left", "NEXT", lambda: s.shown_song() not in (None, first)
                      and second in (None, s.shown_song())),
                     ("Prior", "BACK", lambda: s.shown_song() == first),
                     ("Right", "__PLAY__", lambda: (s.elapsed() or 0) >= 1),
                     ("Next", "__STOP__", lambda: not s.band_plays(play))]
            for key, command, done in steps:
                s.key(key)
                try:
                    s.wait(f"{command} after {key}", done, 60 if command == "__PLAY__" else 10)
                except AssertionError:
                    failures.append(f"{where}: {key} ({command}) did not run; the screen shows "
                                    f"{s.shown_song()!r}")
                    return
                # The list took no key: a row it shows chosen is the shown song's.
                shown = s.shown_song()
                moved = [r for r in chosen_rows() if not r.endswith(shown)]
                if moved:
                    failures.append(f"{where}: after {key} the list chose {moved}, "
                                    f"not {shown!r}")

        # The Songs list, after a click on a row.
        s.click(s.wait_showing("table cell", "Bossa Practice"))
        s.wait("Bossa Practice on the song screen", lambda: s.shown_song() == "Bossa Practice")
        pedals("the Songs list", "Bossa Practice", "Breaks and N.C.")

        # A playlist, after a click on its second row.
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", PLAYLIST))
        s.click(s.wait_showing("table cell", "2. " + SONGS[1]))
        s.wait(f"{SONGS[1]} on the song screen", lambda: s.shown_song() == SONGS[1])
        pedals("a playlist", SONGS[1], SONGS[2])

        # The tab bar, after a click on the Songs tab (Left would choose the tab before).
        s.click(s.wait_showing("page tab", "Songs"))
        pedals("the tab bar", SONGS[1])

        # An empty search field has no use for the pedals' keys: they run their commands.
        field = s.wait_showing("text", "Search")
        s.click(field)
        pedals("the empty search field", SONGS[1])
        if field.queryText().getText(0, -1):
            failures.append("the pedals typed into the empty search field: "
                            f"{field.queryText().getText(0, -1)!r}")

        # A field with text keeps its caret keys (and has no use for Page Up).
        s.click(field)
        s.type("Bossa")
        s.key("Left")
        s.key("Left")
        s.type("x")
        try:
            s.wait("the x typed two places back",
                   lambda: field.queryText().getText(0, -1) == "Bosxsa", 10)
        except AssertionError:
            failures.append("Left in the search field did not move its caret: the search is "
                            f"{field.queryText().getText(0, -1)!r}")
        if s.shown_song() != SONGS[1] or s.band_plays(play):
            failures.append("Left in the search field ran a pedal's command")
        shown = s.shown_song()
        s.key("Prior")
        try:
            s.wait("PgUp (BACK) from the field with text", lambda: s.shown_song() != shown, 10)
        except AssertionError:
            failures.append(f"PgUp in the search field with text did not run BACK: the screen "
                            f"shows {s.shown_song()!r}")
        s.key("ctrl+a", "BackSpace", "Escape")

        # A composer's songs, after a click on one of them.
        s.click(s.wait_showing("push button", "Sort"))
        s.settled()  # the sort sheet, out of the accessibility tree
        s.key("Down", "Down", "Return")
        s.click(s.wait_showing("table cell", "Zorvi Exercises"))
        s.click(s.wait_showing("table cell", "Dorian Vamp"))
        s.wait("Dorian Vamp on the song screen", lambda: s.shown_song() == "Dorian Vamp")
        pedals("a composer's songs", "Dorian Vamp")
    return sh.report(failures, "the pedals run their commands wherever the keyboard is")


if __name__ == "__main__":
    sh.run(main)
