#!/usr/bin/env python3
"""The selection's handles dragged as a mouse drags them, through the screen.

Bars 2 to 4 of the first song's first row are selected by a hold and a drag; then one
handle is dragged with many pointer moves (xdotool, most of them outside the small
handle) to another bar, and the box drawn must be the one a hold and drag over the
expected bars draws: the start handle back to bar 1 (1-4) and on to bar 3 (3-4), the end
handle back to bar 3 (2-3) and on before the start to bar 1, which stops it on the start's
bar (2 alone, the handles met; the moves past it change nothing). A range keeps its loop
sign, one bar has the play sign; a click on the sign of 1-4 loops those bars (the band on
a private sound server, its highlight going through them and back to the first).
Regression: once the pointer left the handle its moves reached the chart's own
selection drag, so the start handle dragged to bar 1 left bar 1 alone with a play sign.

usage: loop_handles_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_levels  # noqa: E402
import sound_server  # noqa: E402
from tutorial_gestures_screen import highlighted, near  # noqa: E402

SONG = "Afro Twelve-Eight Vamp"
LOOP, PLAY = "Loop These Bars", "Play from This Bar"
# (what, the handle, where it goes, the bars it must leave selected)
CASES = [
    ("the start handle on to bar 3", "start", 3, (3, 4)),
    ("the end handle back to bar 3", "end", 3, (2, 3)),
    ("the end handle before the start, to bar 1", "end", 1, (2, 2)),
    ("the start handle back to bar 1", "start", 1, (1, 4)),  # then looped
]


def moves(s, start, end, steps=16):
    """The pointer from start to end in many small moves, as a hand drags it."""
    last = start
    for step in range(1, steps + 1):
        at = (start[0] + (end[0] - start[0]) * step // steps,
              start[1] + (end[1] - start[1]) * step // steps)
        if at != last:  # a move to where the pointer is would keep --sync waiting
            s.xdotool("mousemove", "--sync", *at)
            last = at


def main():
    failures = []
    with sound_server.NullSound() as sound:
        with sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
            s.get_started()
            s.wait_showing("label", SONG)
            chart_node = s.wait_showing("filler", "Chart")
            chart = s.box(chart_node)
            view = (chart[0], chart[1], chart[2], s.box(s.player())[1] - chart[1])
            # The first row's four bars, at these fractions of the chart's width.
            row = chart[1] + 136 * s.scale
            bar = [None] + [(chart[0] + int(chart[2] * f), row) for f in (0.11, 0.37, 0.63, 0.87)]

            def select(first, last):
                """A hold on bar `first` and a drag to bar `last`: the box drawn."""
                s.press(bar[first])
                try:
                    s.wait_showing("push button", PLAY, 5)
                    if last != first:
                        moves(s, bar[first], bar[last], 8)
                finally:
                    s.release()
                s.wait_showing("push button", LOOP if last != first else PLAY, 5)
                return highlighted(s.settled(view))

            def dismiss():
                s.click((view[0] + view[2] // 2, view[1] + view[3] - 30 * s.scale))
                s.wait("the selection to go",
                       lambda: not s.find("push button", LOOP) and not s.find("push button", PLAY),
                       10)

            def handles():
                """The start and end handles: the unnamed buttons on the chart, in reading order."""
                found = sorted((s.box(b) for b in s.find("push button", "", under=chart_node)),
                               key=lambda b: (b[1], b[0]))
                return found if len(found) == 2 else None

            looped = None
            for what, which, to, (first, last) in CASES:
                want = select(first, last)
                dismiss()
                span = select(2, 4)
                ends = s.wait("the two handles", handles, 5)
                x, y, w, h = ends[0 if which == "start" else 1]
                grip = (x + w // 2, y + h // 2)
                s.press(grip)
                moves(s, grip, bar[to])
                s.release()
                got = highlighted(s.settled(view))
                signs = [n for n in (LOOP, PLAY) if s.find("push button", n)]
                sign = LOOP if last != first else PLAY
                if not near(got, want):
                    failures.append(f"{what}: the box is {got}, not {want} (bars {first}-{last}; "
                                    f"2-4 was {span})")
                if signs != [sign]:
                    failures.append(f"{what}: the signs shown are {signs}, not {sign!r}")
                if (first, last) == (1, 4) and signs == [LOOP]:
                    looped = got
                    s.click(s.wait_showing("push button", LOOP))
                    break
                dismiss()

            if looped:
                s.wait("the band on the device", lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
                seen = []
                end = time.monotonic() + 40
                while time.monotonic() < end and len(seen) < 5:
                    h = highlighted(s.grab(view))
                    if h and (not seen or not near(h, seen[-1])):
                        seen.append(h)
                starts = [h[0] for h in seen]
                if len(seen) < 5:
                    failures.append(f"the loop's highlight went through only {seen}")
                elif any(not (looped[0] - 10 <= h[0] and h[2] <= looped[2] + 10) for h in seen):
                    failures.append(f"the band left the loop {looped}: {seen}")
                elif all(a < b for a, b in zip(starts, starts[1:])):
                    failures.append(f"after the loop's last bar its first did not come: {seen}")
                s.click(s.wait_showing("push button", "Stop"))
    return sh.report(failures, "a handle dragged in many moves moves its end of the loop")


if __name__ == "__main__":
    sh.run(main)
