#!/usr/bin/env python3
"""Focus frames through the screen: a real click on a tab of the tab bar, on a button
of the player's bar or on a segment of the tray's chord selector leaves no dotted focus
frame on it, while Tab (or any key) pressed on the keyboard shows the frame on the
control that has the keys, and a click takes it away again.

usage: focus_frame_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

TINT = (133, 191, 229)  # the frame's colour, the kit's tint
TRAY_TINT = (148, 213, 255)  # the tray's tint over its glass


def frame_pixels(picture, ring=5):
    """Pixels in the tint colour within `ring` pixels of the picture's edges."""
    count = 0
    for y in range(picture.height):
        for x in range(picture.width):
            if ring <= x < picture.width - ring and ring <= y < picture.height - ring:
                continue
            if sum(abs(a - b) for a, b in zip(picture.pixel(x, y), TINT)) < 45:
                count += 1
    return count


def inner_frame_pixels(picture, inset=2, tint=TRAY_TINT):
    """Pixels in the tint colour on the ring `inset` and `inset` + 1 pixels inside the
    picture's edges: where a segment draws its dotted frame, inside the segmented
    control's own outline."""
    count = 0
    w, h = picture.width, picture.height
    for y in range(inset, h - inset):
        for x in range(inset, w - inset):
            if inset + 1 < x < w - inset - 2 and inset + 1 < y < h - inset - 2:
                continue
            if sum(abs(a - b) for a, b in zip(picture.pixel(x, y), tint)) < 30:
                count += 1
    return count


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        player = s.wait_showing("tool bar", "Player")
        chart = s.wait_showing("filler", "Chart")
        away = s.box(chart)
        away = (away[0] + away[2] // 2, away[1] + away[3] - 20)  # a blank part of the chart

        def clicked(node):
            """The picture of the node after a click on it, the pointer moved off."""
            s.click(node)
            s.move(away)
            return s.settled(s.box(node))

        # A song's row takes the keyboard focus first: the tab bar gets it from the list
        # that a click on another tab hides.
        s.click(s.wait_showing("table cell", "Bossa Practice"))
        for role, name, under in (("page tab", "Playlists", None), ("page tab", "Songs", None),
                                  ("push button", "Stop", player)):
            node = s.wait("the " + name, lambda: s.find(role, name, under=under))[0]
            frame = frame_pixels(clicked(node))
            if frame > 12:
                failures.append(f"a click on {name} leaves a focus frame ({frame} pixels)")

        s.key("Tab")
        focused = s.wait("a control with the keyboard focus", lambda: [
            n for n in s.find("push button", under=player)
            if n.getState().contains(s.pyatspi.STATE_FOCUSED)])[0]
        picture = s.settled(s.box(focused))
        picture.save("focus-frame-tab.png")
        if frame_pixels(picture) <= 12:
            failures.append(f"Tab to {focused.name} shows no focus frame on it")
        s.click(away)
        if frame_pixels(s.settled(s.box(focused))) > 12:
            failures.append(f"a click off {focused.name} leaves its focus frame")

        # The tray's chord selector: a click on a segment leaves no dotted frame on it;
        # a key pressed after shows it, as the keys then go there.
        if not s.find("push button", "Chord diagrams"):
            s.click(away)  # a tap on the chart brings the controls back
        s.click(s.wait_showing("push button", "Chord diagrams"))
        segment = s.wait_still(s.wait_showing("check box", "Guitar chords"))
        by_click = inner_frame_pixels(clicked(segment))
        s.key("shift")
        by_key = inner_frame_pixels(s.settled(s.box(segment)))
        if by_click > 12 or by_key <= by_click + 12:
            failures.append(f"a click on the chord selector's Guitar chords leaves a dotted "
                            f"frame ({by_click} pixels; {by_key} after a key)")
    return sh.report(failures, "a click leaves no focus frame, Tab shows it")


if __name__ == "__main__":
    sh.run(main)
