#!/usr/bin/env python3
"""A link handed over while a sheet is open leaves the sheet over the window.

The first start's Welcome sheet is open when a second start hands the running window a
one-song link. The window comes to the front for it, but the sheet stays over it: a
real click at its Get Started button closes it (the window raised over the sheet took
that click and ignored it, as the sheet kept the window's input). Skips (77) without
Xvfb, the buses or the tools.

usage: hand_over_modal_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

TITLE = "Handed Over A Sheet"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        button = s.wait_showing("push button", "Get Started", 60)
        s.hand_over(legacy_link([TITLE]))
        s.wait("the handed-over song stored", lambda: TITLE in s.zorvi("list").splitlines(), 60)
        s.settled().save(os.path.abspath("hand_over_modal_screen.png"))
        s.click(button)
        try:
            s.wait_gone("push button", "Get Started", 10)
        except AssertionError:
            failures.append("a click on the sheet's Get Started did not reach it after the "
                            "hand-over")
        if not s.alive():
            failures.append("the program ended")
    return sh.report(failures, "a hand-over keeps an open sheet over the window")


if __name__ == "__main__":
    sh.run(main)
