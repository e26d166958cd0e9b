#!/usr/bin/env python3
"""Two alerts at once: when one closes, the other takes the keyboard, through the screen.

Two links with a record the library cannot store are handed to the running window by
second starts, one after the other, so that two "Opening Songs" alerts stand. A click
closes the newer; the older must then have the keyboard: Return (its default button)
closes it. Before, the keyboard went back to the main window, where no key reached
anything while the alert stood. Skips (77) without Xvfb, the buses or the tools.

usage: two_alerts_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from import_refusals_screen import BAD, GOOD, PLAYLIST, legacy_link, song_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

TITLE = "Opening Songs"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    with sh.Screen(program, cli=cli) as s:
        s.get_started()

        s.hand_over(legacy_link([GOOD[0], BAD, GOOD[1]], PLAYLIST))
        first = s.wait("the first alert", lambda: s.find("alert", TITLE), 60)[0].description
        s.hand_over(song_link(BAD))
        alerts = s.wait("the second alert", lambda: (lambda a: a if len(a) == 2 else None)(
            s.find("alert", TITLE)), 60)
        newer = [a for a in alerts if a.description != first]
        if len(newer) != 1:
            return sh.report([f"two alerts with one message: {first!r}"])
        s.settled()
        s.click(s.find("push button", "OK", under=newer[0])[0])
        s.wait("the newer alert to close", lambda: len(s.find("alert", TITLE)) == 1)
        s.settled().save(os.path.abspath("two_alerts_screen.png"))
        s.key("Return")
        try:
            s.wait("Return to close the older alert", lambda: not s.find("alert", TITLE), 10)
        except AssertionError:
            failures.append("after the newer alert closed, Return did not reach the older one")
        if not s.alive():
            failures.append("the program ended")
    return sh.report(failures, "the keyboard goes back to the alert that stands")


if __name__ == "__main__":
    sh.run(main)
