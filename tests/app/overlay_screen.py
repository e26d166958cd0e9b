#!/usr/bin/env python3
"""The error overlay over a chart, through the screen, at a screen scale of 1 or 2.

Play without a sound device (as under a private X server) shows the error overlay over
the middle of the chart, where a bar line of the first exercise runs. At the overlay's
box may never let the chart through: in every grab while it shows, from the first to
the last, no pixel of its box may be darker than the box itself and the box must be its
own colour (a fade in or out showed the chart's glyphs through it; a check of the
darkest grab alone missed that), and its mark must be drawn. The grab of the box is saved as
overlay-SCALEx.png beside the test's output. Skips (77) without Xvfb, the buses or the
tools, or where a sound device plays the song.

usage: overlay_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

# The box of an overlay with a one-line text, in the program's pixels.
BOX_WIDTH, BOX_HEIGHT = 220, 100
MARK_HEIGHT = 64  # the mark's band at the top of the box


def brightness(rgb):
    return sum(rgb)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], scale=scale) as s:
        s.get_started()
        s.settled()
        s.click(s.wait_showing("push button", "Play"))
        try:
            overlay = s.wait("the error overlay", lambda: s.find("progress bar"), 20)[0]
        except AssertionError:
            if s.band_plays():
                raise sh.Skip("a sound device plays the song")
            raise
        x, y, w, h = s.box(overlay)
        inset = 14 * scale  # inside the rounded corners
        box = (x + (w - BOX_WIDTH * scale) // 2 + inset, y + (h - BOX_HEIGHT * scale) // 2 + inset,
               (BOX_WIDTH - 28) * scale, (BOX_HEIGHT - 28) * scale)
        # The grab where the box is darkest: the overlay at its full opacity. Its own
        # state says when it goes (a walk of the whole tree takes too long in a slow build).
        def shows():
            try:
                return overlay.getState().contains(s.pyatspi.STATE_SHOWING)
            except Exception:  # noqa: BLE001  (the node went away with the overlay)
                return False
        frames = []
        while shows() and len(frames) < 40:
            frames.append(s.grab(box))
        if not frames:
            failures.append("the error overlay went before it could be grabbed")
            return sh.report(failures)
        shown = min(frames, key=lambda p: brightness(p.pixel(p.width // 2, p.height - 2)))
        shown.save(f"overlay-{scale}x.png")
        glass = collections.Counter(shown.pixel(px, py) for py in range(shown.height)
                                    for px in range(shown.width)).most_common(1)[0][0]
        for index, frame in enumerate(frames):
            own = collections.Counter(frame.pixel(px, py) for py in range(0, frame.height, 2)
                                      for px in range(0, frame.width, 2)).most_common(1)[0][0]
            if brightness(own) > 700:
                continue  # gone already (its node says so a moment later)
            if own != glass:
                frame.save(f"overlay-{scale}x-{index}.png")
                failures.append(f"grab {index} of {len(frames)}: the box is {own}, not {glass}: "
                                f"the chart shows through it (overlay-{scale}x-{index}.png)")
                continue
            darker = [(px, py) for py in range(frame.height) for px in range(frame.width)
                      if brightness(frame.pixel(px, py)) < brightness(glass) - 6]
            if darker:
                failures.append(f"grab {index}: {len(darker)} pixels of the chart show through "
                                f"the overlay's box (first at {darker[0]}, the box is {glass})")
        mark = [(px, py) for py in range(min(MARK_HEIGHT * scale - inset, shown.height))
                for px in range(shown.width)
                if brightness(shown.pixel(px, py)) > brightness(glass) + 200]
        if len(mark) < 20 * scale * scale:
            failures.append(f"the error mark is blank ({len(mark)} bright pixels)")
    return sh.report(failures, f"the error overlay covers the chart at {scale}x")


if __name__ == "__main__":
    sh.run(main)
