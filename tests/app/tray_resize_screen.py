#!/usr/bin/env python3
"""The open tray follows a resize of the window, through the screen.

A real click on the control bar's Tempo button opens the tempo page. The window is then
made as small as it goes through the X server, as a user drags its corner: the page's
title ("TEMPO") and its plus and minus must stand inside the window above the control
bar, and the tray centred over the bar, without opening the tray again. Back at its
first size the tray stands at its full size over the bar once more. The screen is saved
as tray_resize_screen-small-SCALEx.png and tray_resize_screen-large-SCALEx.png. An
optional argument 2 runs it at display scale 2. Skips (77) without Xvfb, the buses or
the tools.

usage: tray_resize_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from popup_places_screen import geometry, inside  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

# The window's smallest size and the tray's own, in pixels at scale 1.
SMALLEST = (680, 360)
TRAY = (384, 420)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    with sh.Screen(sys.argv[1], cli=sys.argv[2], scale=scale) as s:
        s.get_started()
        frame = s.box(s.wait_showing("frame", "Zorvi Pro"))
        main_window = next((w for w in s._windows() if geometry(s, w) == frame), None)
        if main_window is None:
            return sh.report([f"no X window has the main window's place {frame}"])

        s.click(s.tempo_button())
        s.wait_still(s.wait_showing("push button", "Increase Tempo"))

        def parts():
            """The boxes of the tray, its title, plus and minus, and of the bar."""
            found = [s.find("panel", "Player settings"), s.find("label", "TEMPO"),
                     s.find("push button", "Increase Tempo"),
                     s.find("push button", "Decrease Tempo"), s.find("tool bar", "Player")]
            return [s.box(f[0]) for f in found] if all(found) else None

        def misplaced(window, full):
            """What stands wrong in the window (x, y, w, h) now; empty when all is right."""
            boxes = parts()
            if boxes is None:
                return ["the tempo page is gone"]
            tray, *page, bar = boxes
            wrong = []
            for name, box in zip(("the title", "plus", "minus"), page):
                if not inside(box, window):
                    wrong.append(f"{name} {box} is not inside the window {window}")
                elif box[1] + box[3] > bar[1]:
                    wrong.append(f"{name} {box} reaches below the bar's top {bar[1]}")
            if tray[1] + tray[3] != bar[1]:
                wrong.append(f"the tray {tray} does not stand on the bar {bar}")
            if abs((tray[0] + tray[2] / 2) - (bar[0] + bar[2] / 2)) > scale:
                wrong.append(f"the tray {tray} is not centred over the bar {bar}")
            if full and tray[2:] != tuple(v * scale for v in TRAY):
                wrong.append(f"the tray {tray} is not at its full size")
            if not full and tray[3] > bar[1] - window[1]:
                wrong.append(f"the tray {tray} is higher than the room above the bar {bar}")
            return wrong

        def resize_to(size, full, name):
            s.xdotool("windowsize", main_window, *size)
            s.wait(f"the window at {size}", lambda: tuple(geometry(s, main_window)[2:]) == size, 15)
            window = geometry(s, main_window)
            try:
                # Only as long as the program takes to lay out and say where things are:
                # the tray is not opened again.
                s.wait("the tray over the bar", lambda: not misplaced(window, full), 5)
            except AssertionError:
                failures.extend(f"at {size}: {wrong}" for wrong in misplaced(window, full))
            s.settled().save(os.path.abspath(f"tray_resize_screen-{name}-{scale}x.png"))

        first = tuple(geometry(s, main_window)[2:])
        resize_to(tuple(v * scale for v in SMALLEST), False, "small")
        resize_to(first, True, "large")
    return sh.report(failures, "the open tray follows the window's size")


if __name__ == "__main__":
    sh.run(main)
