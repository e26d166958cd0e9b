#!/usr/bin/env python3
"""A diagram strip leaves the chart room in a wide, short window, through the screen.

With the guitar strip on, the window is made as short as a window may be and as wide as
the screen, and "Rhythm Changes in Bb" plays. Strips sized by the pane's width alone
would be taller than the chart's pane and cover it whole; the strip may cover about half
of the chart's pane at most, and the highlighted bar and the row after it must show above
it (the chart is then laid out narrower, in the pane's middle). Grabs are saved as strip-room-N.png beside the test's output.

usage: strip_room_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Rhythm Changes in Bb"


def main():
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
        s.get_started()
        s.open_song(SONG)
        song = s.wait_showing("filler", "Song")
        s.strip_on("Guitar chords")  # from the tray's chord page
        for w in s._windows():
            s.xdotool("windowmove", w, 0, 0)
            s.xdotool("windowsize", w, 1390, 360)
        time.sleep(1.0)
        s.click(s.find("push button", "Play", under=s.player())[0])

        def diagram_tops():
            """The tops of the strip's diagrams, read in one go: a chord change swaps the
            diagrams, and a probe that meets one gone is asked again."""
            return [a.queryComponent().getExtents(s.pyatspi.DESKTOP_COORDS).y * s.scale
                    for a in s.find("push button", under=song)
                    if a.parent is not None and a.parent.name == "Song"]

        s.wait("the strip's diagrams", diagram_tops, 20)
        for shot in range(3):
            time.sleep(3.0)
            pane = s.box(s.find("filler", "Chart", under=song)[0])
            tops = s.wait("the strip's diagrams", diagram_tops, 20)
            path = f"strip-room-{shot}.png"
            s.grab(path=path)
            if not tops:
                continue
            covered = pane[1] + pane[3] - min(tops)
            if covered > 0.55 * pane[3]:
                failures.append(f"the strip covers {covered} of the chart pane's {pane[3]} "
                                f"points (from {min(tops)}); see {path}")
                continue
            above = s.grab((pane[0], pane[1], pane[2], min(tops) - pane[1]))
            found = sh.highlight_box(above)
            if found is None:
                failures.append(f"no highlighted bar above the strip; see {path}")
                continue
            # The chart's first rows: the next row's bar lines show above the strip too.
            top, bottom = found[1], found[3]
            if bottom + sh.ROW_PITCH_PER_BAR_LINE * (bottom - top) > above.height:
                failures.append(f"the row after the playing one is under the strip "
                                f"(highlight {top}..{bottom} of {above.height}); see {path}")
        s.click(s.find("push button", "Stop", under=s.player())[0])
    return sh.report(failures, "the strip left the chart room in a wide, short window")


if __name__ == "__main__":
    sh.run(main)
