#!/usr/bin/env python3
"""A song reached by a pedal's page turn enters Last Viewed, through the screen.

With pedal input on, pedal 3's key (Left) turns the song screen to the next song, as a
drag does; the song it shows heads the Last Viewed list (Playlists tab), as a song
reached by a drag or from a list does.

usage: last_viewed_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []

    def pedals_on(home):
        sh.zorvi(sys.argv[2], home, "defaults", "set", "AirTurnEnabled", "YES")

    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=pedals_on) as s:
        s.get_started()
        first = s.wait("a song on the song screen", s.shown_song)
        s.keyboard_to_song_screen()
        s.key("Left")  # pedal 3: "NEXT"
        s.wait("the next song", lambda: s.shown_song() not in (None, first))
        turned = s.shown_song()

        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", "Last Viewed"))
        listed = s.wait_showing("tree", "Last Viewed")
        rows = s.wait("the Last Viewed rows",
                      lambda: [a.name for a in s.find("table cell", under=listed)])
        if rows[0] != turned:
            failures.append(f"Last Viewed begins {rows}, not with {turned!r} (the pedal's turn)")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
