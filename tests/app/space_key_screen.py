#!/usr/bin/env python3
"""Space, the desktop's play key, pressed on the keyboard as a user presses it.

With a song opened from the title list (the list keeps the keyboard), Space presses the
play button: on a machine without a sound device the screen then says why the band is
silent. In the search field Space is a space of the search, and starts nothing.
Skips (77) without Xvfb, the buses or the tools.

usage: space_key_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SILENT = "no audio output device"


def silent_shown(s):
    """The overlay that says why the band is silent (a progress indicator by its role)."""
    return any(SILENT in (a.name or "") for a in s.find("progress bar"))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], env={"PULSE_SERVER": "unix:/nonexistent"}) as s:
        s.get_started()
        field = s.wait_showing("text", "Search")
        s.click(field)
        s.type("Bossa")
        s.key("space")
        s.wait("the space typed into the search", lambda: field.queryText().getText(0, -1) == "Bossa ", 10)
        if silent_shown(s):
            failures.append("Space in the search field started the band")
        s.key("Escape")

        s.click(s.wait_showing("table cell", "Bossa Practice"))
        s.wait("the song on the screen", lambda: s.find("label", "Bossa Practice"), 15)
        s.key("space")
        try:
            s.wait("the screen to say why the band is silent", lambda: silent_shown(s), 20)
        except AssertionError:
            failures.append("Space over the title list did not press the play button")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
