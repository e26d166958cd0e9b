#!/usr/bin/env python3
"""The instrument transposition menu takes the mouse, through the screen.

The song screen's Key button opens the key page; a click on its instruments button
flies out the five choices, and a real click on E♭ must store the instrument
transposition (read back through zorvi) and close the menu; a click on G then stores G.
Skips (77) without Xvfb, the buses or the tools.

usage: transposition_menu_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

INSTRUMENTS = "Transposition for B\u266d, E\u266d, F and G instruments"
SETTING = "TRANSPOSITION_PREFERENCE"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        key = s.wait("the Key button",
                     lambda: [b for b in s.find("push button") if b.name.startswith("Key.")])[0]
        s.click(key)
        for item, stored in [("E. flat major", "Eb"), ("G. major", "G")]:
            instruments = s.wait_showing("push button", INSTRUMENTS)
            s.settled()
            s.click(instruments)
            choice = s.wait_showing("push button", item)
            s.settled()  # the items have flown out
            s.click(choice)
            try:
                s.wait(f"{SETTING} to become {stored}",
                       lambda: s.zorvi("defaults", "get", SETTING) == stored, 10)
                s.wait_gone("push button", item, 10)
            except AssertionError as error:
                failures.append(f"a click on {item!r}: {error}")
                break
    return sh.report(failures, "the instrument menu takes clicks")


if __name__ == "__main__":
    sh.run(main)
