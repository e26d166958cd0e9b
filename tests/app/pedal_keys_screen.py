#!/usr/bin/env python3
"""The page-turner's keys with pedal input off (first-launch settings), through the screen.

Pedal input is off until the user switches it on, so Left, Right, PgUp and PgDown are
the song screen's paging keys: Left and PgUp show the previous song, Right and PgDown
the next, and none of them plays or stops the band (with pedal input on, the same keys
would run the pedals' stored commands: Left "NEXT", Right "__PLAY__", PgDown "__STOP__").

usage: pedal_keys_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        if "AirTurnEnabled" in s.zorvi("defaults", "dump", "--json"):
            failures.append("pedal input is set at first launch")
        s.click(s.wait_showing("table cell", "Bossa Practice"))
        s.wait("Bossa Practice on the song screen", lambda: s.shown_song() == "Bossa Practice")
        s.keyboard_to_song_screen()
        for key, title in [("Left", "Afro Twelve-Eight Vamp"), ("Right", "Bossa Practice"),
                           ("Next", "Breaks and N.C."), ("Prior", "Bossa Practice")]:
            s.key(key)
            try:
                s.wait(f"{title} after {key}", lambda: s.shown_song() == title, 10)
            except AssertionError:
                failures.append(f"{key} shows {s.shown_song()!r}, not {title!r}")
            if s.band_plays():
                failures.append(f"{key} started the band")
                s.click(s.wait_showing("push button", "Stop"))
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
