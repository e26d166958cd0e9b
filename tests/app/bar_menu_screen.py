#!/usr/bin/env python3
"""A right click on a chart's bar opens what holding the mouse button there opens.

On the song screen a right click on bar 3 selects it with its play sign, as a hold does;
a click on the sign (found in the tree by name) starts the band at that bar, its
highlight on the held bar. In the chart editor a right click on a selection of cells
opens the edit menu a hold and a drag end with; its items are found in the tree as menu
items by name, a click on Delete empties the cells, and after Save `zorvi` reads the
chart without their chords.

usage: bar_menu_screen.py ZORVI-PRO ZORVI
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_levels  # noqa: E402
import sound_server  # noqa: E402
from tutorial_gestures_screen import highlighted, near  # noqa: E402

SONG = "Afro Twelve-Eight Vamp"
EDIT_ITEMS = ["Cut", "Copy", "Paste", "Delete", "Insert Space"]


def chords(s):
    return json.loads(s.zorvi("show", SONG))["chordProgression"]


def main():
    failures = []
    with sound_server.NullSound() as sound:
        with sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
            s.get_started()
            s.wait_showing("label", SONG)
            chart = s.box(s.wait_showing("filler", "Chart"))
            # The first song's first row: four bars, at these fractions of the width.
            row = chart[1] + 136 * s.scale
            bar = [chart[0] + int(chart[2] * f) for f in (0.11, 0.37, 0.63, 0.87)]

            s.click((bar[2], row), button=3)
            sign = s.wait_showing("push button", "Play from This Bar", 5)
            held = highlighted(s.settled(chart))
            sx, _, sw, _ = s.box(sign)
            if not held or not held[0] <= sx + sw // 2 <= held[2] or not held[0] <= bar[2] <= held[2]:
                failures.append(f"the right click selects {held}, not bar 3 (sign at {sx})")
            s.click(sign)
            s.wait("the band on the device", lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
            first = s.wait("the highlight", lambda: highlighted(s.grab(chart)), 10)
            if not near(first, held):
                failures.append(f"the band starts at {first}, not on the bar clicked {held}")
            s.click(s.wait_showing("push button", "Stop"))
            s.wait("the band to stop", lambda: sound_levels.loudness(sound, 0.5) < 0.0005, 15)

            # The editor: a hold and a drag over the first row's bars 2 and 3 ends with
            # the edit menu; a right click on the selection opens the same menu.
            before = chords(s)
            s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
            editor = s.wait_showing("dialog", "Editor")
            cells = s.wait("the editor's chart", lambda: s.find("filler", "Chart", under=editor))[0]
            start, end = s.on_chart(cells, 100, 70), s.on_chart(cells, 220, 70)
            s.press(start)
            s.wait("the hold", lambda: s.settled(quiet=0.6), 5)
            for step in range(1, 9):
                s.move((start[0] + (end[0] - start[0]) * step // 8, start[1]))
            s.release()
            s.wait_showing("menu item", "Insert Space")
            s.key("Escape")
            s.wait_gone("menu item", "Insert Space")
            s.click(((start[0] + end[0]) // 2, start[1]), button=3)
            delete = s.wait_showing("menu item", "Delete")
            menu = delete.parent
            names = [a.name for a in s.find("menu item", under=menu)]
            if names != EDIT_ITEMS:
                failures.append(f"the edit menu lists {names}, not {EDIT_ITEMS}")
            if not delete.getState().contains(s.pyatspi.STATE_ENABLED):
                failures.append("the right click's menu has Delete off over a selection")
            s.click(delete)
            s.wait_gone("menu item", "Delete")
            s.click(s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on"))
            s.click(s.find("push button", "Done", under=editor)[0])
            s.wait_gone("dialog", "Editor")
            after = s.wait("the saved chart", lambda: (lambda c: c if c != before else None)(chords(s)), 15)
            if not (after.count("F-7") < before.count("F-7") or after.count("Gh7") < before.count("Gh7")):
                failures.append(f"Delete left bars 2 and 3's chords: {before!r} -> {after!r}")
    return sh.report(failures, "a right click on a bar opens its menu")


if __name__ == "__main__":
    sh.run(main)
