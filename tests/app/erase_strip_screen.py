#!/usr/bin/env python3
"""After More ▸ Erase All Content and Settings, the control bar shows no strip as on.

The chord-scale strip is switched on in the tray's chord page, then Erase resets the
settings (the strips go off; the last strip used stays, so the button keeps its icon):
the "Chord diagrams" button on the blank screen must look as it did with the strip
switched Off (its icon without the plate that says a strip is on), in a grab of the
screen. Regression: the song screen kept the strip it had before the erase and the
button its "on" look.

usage: erase_strip_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.wait("the first song", s.shown_song)
        button = s.box(s.wait_showing("push button", "Chord diagrams"))
        s.strip_on("Chord Scales")
        s.strip_on("Off")
        off = s.settled(button)
        s.strip_on("Chord Scales")
        on = s.settled(button)
        if on.differing(off) < 20:
            return sh.report(["the chord-scale strip switched on does not change its button"])

        s.click(s.wait_showing("page tab", "More"))
        s.menu(s.wait_showing("list item", "Erase All Content and Settings"), ["Down", "Return"])
        s.wait("the blank song screen", lambda: not s.shown_song(), 30)
        erased = s.settled(button)
        erased.save("erase_strip.png")
        if erased.differing(off) > erased.differing(on) or erased.differing(off) > 20:
            failures.append(f"after the erase the strip's button still looks on "
                            f"({erased.differing(off)} pixels from its off look, "
                            f"{erased.differing(on)} from its on look)")
        if '"PLAYER_CHORD_SCALES": true' in s.zorvi("defaults", "dump", "--json"):
            failures.append("the erase left the chord-scale strip on in the settings")
    return sh.report(failures, "the erase leaves no strip on in the control bar")


if __name__ == "__main__":
    sh.run(main)
