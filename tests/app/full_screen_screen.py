#!/usr/bin/env python3
"""Full Screen through the screen: a real click on the song screen's Full Screen button
gives the chart the whole window (the lists and the player's controls leave the screen,
the chart spans the window, and the window's left side shows the chart, not the list);
Escape pressed on the keyboard gives the window back as it was, lists and all; the
button, then read "Exit Full Screen", leaves it too.

usage: full_screen_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

ROW = "Breaks and N.C."  # a row of the title list


def on_screen(s, node):
    """Whether the node and every node above it are showing: a row of a hidden list
    can still read "showing" itself."""
    while node is not None:
        if not node.getState().contains(s.pyatspi.STATE_SHOWING):
            return False
        node = node.parent
    return True


def visible(s, role, name):
    return [n for n in s.find(role, name) if on_screen(s, n)]


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.wait("the title list", lambda: visible(s, "table cell", ROW))
        frame = s.box(s.wait_showing("frame", "Zorvi Pro"))

        def chart_box():
            charts = [s.box(n) for n in visible(s, "filler", "Chart")]
            return max(charts, key=lambda b: b[2] * b[3]) if charts else None

        before = s.wait("the chart", chart_box)
        # A strip of the window's left side, where the title list is drawn.
        strip = (frame[0] + 20, frame[1] + 120, 40, 200)
        lists_picture = s.settled(strip)

        s.click(s.wait_showing("push button", "Full Screen"))
        try:
            s.wait("the lists to leave the screen", lambda: not visible(s, "table cell", ROW), 15)
        except AssertionError as error:
            failures.append(str(error))
        if not visible(s, "push button", "Exit Full Screen"):
            failures.append("no Exit Full Screen button in full screen")
        if visible(s, "tool bar", "Player"):
            failures.append("the player's controls stay on screen in full screen")
        full = s.box(s.wait_showing("frame", "Zorvi Pro"))
        try:
            whole = s.wait("the chart to span the window",
                           lambda: (lambda b: b if b and b[0] <= full[0] + 2
                                    and b[2] >= full[2] - 4 else None)(chart_box()), 15)
            if whole[3] <= before[3]:
                failures.append(f"the chart is no taller in full screen: {before}, then {whole}")
        except AssertionError as error:
            failures.append(f"{error}: the chart is {chart_box()} in the window {full}")
        if s.settled(strip) == lists_picture:
            failures.append("the window's left side still shows the lists in full screen")
        s.settled().save("full-screen.png")

        s.key("Escape")
        try:
            s.wait("the lists after Escape", lambda: visible(s, "table cell", ROW), 15)
            s.wait("the Full Screen button", lambda: visible(s, "push button", "Full Screen"), 15)
            s.wait("the player's controls", lambda: visible(s, "tool bar", "Player"), 15)
        except AssertionError as error:
            failures.append("after Escape: " + str(error))
        if s.settled(strip) != lists_picture:
            failures.append("after Escape the window's left side is not the lists it was")

        if failures:
            return sh.report(failures)
        s.click(s.wait_showing("push button", "Full Screen"))
        s.click(s.wait_showing("push button", "Exit Full Screen"))
        try:
            s.wait("the lists after Exit Full Screen", lambda: visible(s, "table cell", ROW), 15)
        except AssertionError as error:
            failures.append("after Exit Full Screen: " + str(error))
        if s.settled(strip) != lists_picture:
            failures.append("after Exit Full Screen the window's left side is not the lists")
    return sh.report(failures, "Full Screen gives the chart the window and gives it back")


if __name__ == "__main__":
    sh.run(main)
