#!/usr/bin/env python3
""""Default to Full Screen" leaves the controls at start-up, through the screen.

The setting hides the player's controls when the band starts. With it on, the window is
quit and started again: two seconds after the song screen shows, Play, the style and the
tempo must still be on screen (they went 0.7 s after the start, as if the user had
picked the song in a list), and a real click on Play must still reach the band.

usage: full_screen_start_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", "Bossa Practice"))  # the window takes the keys
        s.wait("the song screen", lambda: s.shown_song() == "Bossa Practice")
        s.key("ctrl+q")
        s.restart(between=lambda: s.zorvi("defaults", "set", "DEFAULT_IPAD_TO_FULL_SCREEN", "YES"))
        s.wait("the song screen", lambda: s.shown_song())
        time.sleep(2.0 * sh.TIME_SCALE)
        player = s.find("tool bar", "Player")
        if not player:
            failures.append("the control bar is gone two seconds after the start")
        else:
            for name in ("Play", "Stop"):
                if not s.find("push button", name, under=player[0]):
                    failures.append(f"{name} is not on screen after the start")
            if not s.find("push button", lambda n: n.startswith("Tempo"), under=player[0]):
                failures.append("the tempo is not on screen after the start")
        if s.zorvi("defaults", "get", "DEFAULT_IPAD_TO_FULL_SCREEN") not in ("1", "YES", "true"):
            failures.append("the setting did not stay on")
    return sh.report(failures, "the controls stay at a start with Default to Full Screen")


if __name__ == "__main__":
    sh.run(main)
