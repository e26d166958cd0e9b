#!/usr/bin/env python3
"""A song's Share dialog, opened from its row's More sheet (no button to open at), stands
in the middle of the window, through the screen.

Right click on a row, More, Share: the dialog must stand in the middle of the window.
Escape closes it. Then the window is moved until most of it is past the screen's lower
right corner, as a user drags it there, and the dialog opened again must lie on the
screen, inside the part of the window still on it. The screen is saved as
share_dialog_place_screen-SCALEx.png (the second dialog). An optional argument 2 runs it
at display scale 2. Skips (77) without Xvfb, the buses or the tools.

usage: share_dialog_place_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from popup_places_screen import geometry, inside  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

SONG = "Bossa Practice"
# The window's part left on the screen after the move, in pixels at scale 1.
LEFT_ON_SCREEN = (560, 420)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    with sh.Screen(sys.argv[1], cli=sys.argv[2], scale=scale) as s:
        s.get_started()
        windows = s._windows()  # the root window is among them
        frame = s.box(s.wait_showing("frame", "Zorvi Pro"))
        main_window = next((w for w in windows if geometry(s, w) == frame), None)
        if main_window is None:
            return sh.report([f"no X window has the main window's place {frame}"])

        def open_share():
            """Row menu, More, Share: the share dialog's box (its X window)."""
            s.click(s.wait_showing("table cell", SONG), button=3)
            s.click(s.wait_showing("menu item", "More"))
            s.wait_showing("popup menu", SONG)
            before = s._windows()
            s.click(s.wait_showing("menu item", "Share"))
            s.wait_showing("push button", "Save As\u2026")
            new = s.wait("the share dialog", lambda: s._windows() - before - windows, 15)
            return max((geometry(s, w) for w in new), key=lambda b: b[2] * b[3])

        window = geometry(s, main_window)
        dialog = open_share()
        off = [abs((d + dl / 2) - (w + wl / 2))
               for d, dl, w, wl in ((dialog[0], dialog[2], window[0], window[2]),
                                    (dialog[1], dialog[3], window[1], window[3]))]
        if max(off) > 2 * scale:
            failures.append(f"the share dialog {dialog} is not in the middle of the window "
                            f"{window} ({off[0]:.0f}, {off[1]:.0f} px away)")
        s.key("Escape")
        s.wait("the share dialog to close", lambda: s._windows() <= windows, 15)

        width, height = s.size
        left_w, left_h = (v * scale for v in LEFT_ON_SCREEN)
        s.xdotool("windowmove", main_window, width - left_w, height - left_h)
        s.wait("the window to move",
               lambda: geometry(s, main_window)[:2] == (width - left_w, height - left_h), 15)
        s.wait("the window's rows at their new place",
               lambda: s.box(s.wait_showing("table cell", SONG))[0] >= width - left_w)
        dialog = open_share()
        on_screen = (width - left_w, height - left_h, left_w, left_h)
        if not inside(dialog, (0, 0, width, height)):
            failures.append(f"the share dialog {dialog} runs past the screen {s.size} "
                            f"(the window at {geometry(s, main_window)})")
        elif not inside(dialog, on_screen):
            failures.append(f"the share dialog {dialog} is outside the window's part on the "
                            f"screen {on_screen}")
        s.settled().save(os.path.abspath(f"share_dialog_place_screen-{scale}x.png"))
    return sh.report(failures, "the share dialog stands in the middle of the window")


if __name__ == "__main__":
    sh.run(main)
