#!/usr/bin/env python3
"""Menus and confirmations open where they belong, through the screen.

The song screen's Share and Editor menus open from buttons at the window's right edge:
each popup must lie inside the window. The More tab's Reset All Settings and Erase All
Content and Settings ask at the row that was clicked (a menu at the row, inside the
window); Escape answers no (nothing is reset, nothing erased) and the menu's item yes
(the settings are reset, read back through `zorvi`). An optional argument 2 runs it at
display scale 2. Skips (77) without Xvfb, the buses or the tools.

usage: popup_places_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

SONG = "Bossa Practice"
# A setting away from its first-launch value, and that value.
CHANGED, VALUE, RESET = "TRANSPOSITION_PREFERENCE", "Eb", "C"


def geometry(s, window):
    """(x, y, width, height) of an X window, in the screen's pixels."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=s.env,
                         capture_output=True, text=True, check=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def inside(box, bounds):
    x, y, w, h = box
    bx, by, bw, bh = bounds
    return x >= bx and y >= by and x + w <= bx + bw and y + h <= by + bh


def opened(s, target, what):
    """Clicks the target; the geometry of the window that comes (the popup)."""
    before = s._windows()
    s.click(target)
    new = s.wait(what, lambda: s._windows() - before, 15)
    boxes = [geometry(s, window) for window in new]
    return max(boxes, key=lambda b: b[2] * b[3])


def close_popup(s, before):
    s.key("Escape")
    s.wait("the popup to close", lambda: s._windows() <= before, 15)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "defaults", "set", CHANGED, VALUE)

    with sh.Screen(program, cli=cli, prepare=prepare, scale=scale) as s:
        s.get_started()
        windows = s._windows()
        window = s.box(s.wait_showing("frame", "Zorvi Pro"))
        if window[2] >= s.size[0]:
            return sh.report([f"the window {window} fills the screen: nothing to check"])

        s.click(s.wait_showing("table cell", SONG))
        s.wait_showing("label", SONG)
        for name in ("Share", "Editor"):
            button = s.wait_showing("push button", name)
            popup = opened(s, button, f"the {name} menu")
            if not inside(popup, window):
                failures.append(f"the {name} menu {popup} runs past the window {window}")
            s.settled().save(os.path.abspath(f"popup_places_screen-{name}-{scale}x.png"))
            close_popup(s, windows)

        s.click(s.wait_showing("page tab", "More"))
        for name in ("Reset All Settings", "Erase All Content and Settings"):
            row = s.wait_showing("list item", name)
            x, y, w, h = s.box(row)
            popup = opened(s, row, f"the confirmation of {name}")
            px, py, pw, ph = popup
            at_row = (abs(py - (y + h)) <= 8 * scale or abs(py + ph - y) <= 8 * scale) \
                and px < x + w and px + pw > x
            if not at_row:
                failures.append(f"the confirmation of {name} {popup} is away from its row "
                                f"{(x, y, w, h)}")
            if not inside(popup, window):
                failures.append(f"the confirmation of {name} {popup} runs past the window "
                                f"{window}")
            s.settled().save(os.path.abspath(f"popup_places_screen-{name[:5]}-{scale}x.png"))
            close_popup(s, windows)
        if s.zorvi("defaults", "get", CHANGED) != VALUE:
            failures.append("a confirmation answered with Escape reset the settings")
        if not s.zorvi("list"):
            failures.append("a confirmation answered with Escape erased the library")

        # Yes: the menu's one item.
        row = s.wait_showing("list item", "Reset All Settings")
        opened(s, row, "the confirmation of Reset All Settings")
        s.key("Down", "Return")
        try:
            s.wait("the settings to be reset",
                   lambda: s.zorvi("defaults", "get", CHANGED) == RESET, 20)
        except AssertionError:
            failures.append(f"the confirmed reset left {CHANGED} at "
                            f"{s.zorvi('defaults', 'get', CHANGED)}")
    return sh.report(failures, "menus and confirmations open where they belong")


if __name__ == "__main__":
    sh.run(main)
