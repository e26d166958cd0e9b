#!/usr/bin/env python3
"""Space plays again once a sheet over the window has closed, without a window manager.

No window manager gives the keyboard back to the window when a sheet goes: the window
must take it itself. A song opened from the Songs list; a sheet opened over it and
closed (Chord Chart Settings from the navigation bar, closed with Done; the Ukulele
chords library from the tray's chord page, closed with Done); then Space, with no click
in between, must press Play: without a sound device the screen says why the band is
silent.

usage: sheet_space_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SILENT = "no audio output device"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], env={"PULSE_SERVER": "unix:/nonexistent"}) as s:
        s.get_started()

        def silent_shown():
            return any(SILENT in (a.name or "") for a in s.find("progress bar"))

        def dialogs():
            return s.find("dialog")

        def chart_settings():
            s.click(s.wait_showing("push button", "Chord Chart Settings"))

        def ukulele_library():
            s.click(s.wait_showing("push button", "Chord diagrams"))
            s.click(s.wait_still(s.wait_showing("check box", "Ukulele")))
            s.click(s.wait_still(s.wait_showing("push button", "Library")))

        s.click(s.wait_showing("table cell", "Bossa Practice"))
        s.wait("the song on the song screen", lambda: s.shown_song() == "Bossa Practice")
        for name, open_sheet in (("Chord Chart Settings", chart_settings),
                                 ("the Ukulele chords", ukulele_library)):
            s.wait("the last overlay to go", lambda: not silent_shown(), 30)
            open_sheet()
            s.wait(f"{name} to open", dialogs, 30)
            s.click(s.wait_showing("push button", "Done", 30))
            s.wait(f"{name} to close", lambda: not dialogs(), 30)
            s.key("space")
            try:
                s.wait("Space to press Play", silent_shown, 15)
            except AssertionError:
                failures.append(f"after {name} closed, Space did not press Play")
    return sh.report(failures, "Space plays after a sheet closed")


if __name__ == "__main__":
    sh.run(main)
