#!/usr/bin/env python3
"""Space in Full Screen starts the band, under a window manager, through the screen.

At 1366 x 768 under openbox, pedal input off: a song chosen with a click on its row, a
click on Stop, a click on Full Screen, then Space. The controls leave the screen with
the Stop button that had the keyboard, and Qt moves the focus on to Exit Full Screen
as Tab would, but the mouse pressed the buttons, so Space must start the band (the
player's clock runs) and the window stays in Full Screen; Escape stays the way out.
Twice, the second time from a band that played. The band plays on a private sound server (sound_server.py).

usage: full_screen_space_screen.py ZORVI-PRO ZORVI
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

ROW = "Bossa Practice"


def on_screen(s, node):
    """Whether the node and every node above it are showing."""
    while node is not None:
        if not node.getState().contains(s.pyatspi.STATE_SHOWING):
            return False
        node = node.parent
    return True


def visible(s, role, name):
    return [n for n in s.find(role, name) if on_screen(s, n)]


def clock(s):
    """The seconds the player's clock shows, read while the controls are hidden too."""
    bars = s.find("tool bar", "Player", showing=False)
    for label in sh.find_all(bars[0], lambda a: a.getRoleName() == "label") if bars else []:
        found = re.fullmatch(r"(\d\d):(\d\d)", label.name or "")
        if found:
            return int(found.group(1)) * 60 + int(found.group(2))
    return None


def running(s, seconds=1.5):
    """Whether the clock moves within `seconds`."""
    start = clock(s)
    try:
        s.wait("the clock to move", lambda: clock(s) != start, seconds)
        return True
    except AssertionError:
        return False


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], size=(1366, 768), env=sound.env,
                      wm=True) as s:
        s.get_started()
        s.click(s.wait("the row", lambda: visible(s, "table cell", ROW))[0])
        s.wait(f"{ROW} on the song screen", lambda: s.shown_song() == ROW)
        for turn in (1, 2):
            # A click on Stop (the band stops, if it plays) gives it the keyboard; it
            # hides with the controls in Full Screen, and the focus falls on the next
            # button, Exit Full Screen.
            s.click(s.wait("the Stop button", lambda: visible(s, "push button", "Stop"), 15)[0])
            s.wait("the band to stand", lambda: not running(s), 15)
            s.click(s.wait("the Full Screen button",
                           lambda: visible(s, "push button", "Full Screen"), 15)[0])
            s.wait("the lists to leave the screen", lambda: not visible(s, "table cell", ROW), 15)
            s.wait("Exit Full Screen", lambda: visible(s, "push button", "Exit Full Screen"), 15)
            s.settled()
            s.key("space")
            try:
                s.wait("the band to play", lambda: running(s), 30)
            except AssertionError:
                failures.append(f"turn {turn}: Space in Full Screen did not start the band")
            if not visible(s, "push button", "Exit Full Screen") or visible(s, "table cell", ROW):
                failures.append(f"turn {turn}: Space left Full Screen")
                s.grab(path=os.path.abspath(f"full_screen_space_screen-{turn}.png"))
                continue
            s.key("Escape")
            try:
                s.wait("the lists after Escape", lambda: visible(s, "table cell", ROW), 15)
            except AssertionError as error:
                failures.append(f"turn {turn}: {error}")
    return sh.report(failures, "Space plays in Full Screen; Escape leaves it")


if __name__ == "__main__":
    sh.run(main)
