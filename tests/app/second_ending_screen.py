#!/usr/bin/env python3
"""The highlight follows the band into a second ending that opens a row, through the
screen, at a screen scale of 1 or 2.

"Rhythm Changes in Bb" repeats its first eight bars; the second time through, the
second ending (C-7 F7) follows the closing repeat at once ("...}N2C-7 F7|") and is
drawn at the start of the third row, under the first. A real click on Play starts the
band on a private sound server (sound_server.py), and the chart is grabbed over and
over until the band reaches the B section: each grab's highlight is read as a row and
a column of the chart. The second pass must go E-flat major 7 (second row, second bar),
then the second ending (third row, first bar), then B-flat 6 (third row, second bar),
then the B section's first bar beside it (a bar a slow grab missed may be missing, but
none out of order, and the second ending must be lit): the highlight must not stay on
the bar before the ending while the ending plays. The grab at the second ending is
saved as second-ending-SCALEx.png, and any grab that shows a fault beside the test's
output. Skips (77) without Xvfb, the buses, the tools or PulseAudio.

usage: second_ending_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Rhythm Changes in Bb"
DESIGN_WIDTH = 320  # the chart's width in its own units
FIRST_CELL = 11     # where a row's first bar is highlighted from, in those units
BAR_WIDTH = 4 * 19  # a bar of four cells

# The second time through the repeat, as (row, column) from the chart's first bar.
SECOND_PASS = [(0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (1, 1),  # the repeated bars
               (2, 0),  # the second ending, C-7 F7
               (2, 1),  # B-flat 6
               (2, 2)]  # the B section's first D7, on the same row
FIRST_ENDING = {(1, 2), (1, 3)}  # D-7 G7 and C-7 F7 before the closing repeat


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, scale=scale) as s:
        s.get_started()
        s.open_song(SONG)
        s.wait_showing("filler", "Song")
        s.click(s.find("push button", "Play", under=s.player())[0])

        origin = {}
        charts = s.song_charts()

        def look():
            """The highlighted (row, column) and the grab, or (None, grab); (None, None)
            for a grab taken while the chart moved under it."""
            pane, view = s.box(charts[0]), s.box(charts[-1])
            picture = s.grab(pane)
            if s.box(charts[-1]) != view:
                return None, None
            found = sh.highlight_box(picture)
            if found is None:
                return None, picture
            left, top, right, bottom = found
            unit = view[2] / DESIGN_WIDTH
            column = round((left + pane[0] - view[0] - FIRST_CELL * unit) / (BAR_WIDTH * unit))
            chart_top = top + pane[1] - view[1]
            pitch = sh.ROW_PITCH_PER_BAR_LINE * (bottom - top)
            origin.setdefault("top", chart_top)  # the first bar's row
            return (round((chart_top - origin["top"]) / pitch), column), picture

        walked = []  # the places the highlight went, each once in a row
        passes = 0
        pass_start = 0  # where in `walked` the pass began
        end = time.monotonic() + 90 * sh.TIME_SCALE
        while time.monotonic() < end:
            place, picture = look()
            if place is None:
                continue
            if walked and place == walked[-1]:
                continue
            walked.append(place)
            # A pass begins at the first bar, the first time or after the first ending:
            # a slow grab that misreads a bar between two looks at the first bar starts
            # none.
            if place == (0, 0) and (passes == 0 or FIRST_ENDING & set(walked[pass_start:])):
                passes += 1
                pass_start = len(walked) - 1
            if passes == 2 and place == SECOND_PASS[6]:
                picture.save(f"second-ending-{scale}x.png")
            if passes == 2 and place == SECOND_PASS[-1]:
                break
            if passes == 2 and len(walked) > 1 and walked[-2] == SECOND_PASS[5] \
                    and place != SECOND_PASS[6]:
                path = f"second-ending-{scale}x-fault.png"
                picture.save(path)
                failures.append(f"after E-flat major 7 the highlight went to row {place[0]}, "
                                f"column {place[1]}, not to the second ending; see {path}")
        s.click(s.find("push button", "Stop", under=s.player())[0])

    if passes < 2:
        failures.append(f"the band did not come round the repeat (walked {walked})")
    else:
        # A bar a slow grab missed may be missing; none may be out of order, and the
        # second ending must have been lit.
        start = len(walked) - 1 - walked[::-1].index((0, 0))
        second = walked[start:]
        ahead = iter(SECOND_PASS)
        in_order = all(place in ahead for place in second)
        if not in_order or SECOND_PASS[6] not in second:
            failures.append(f"the second pass went {second}, not {SECOND_PASS}")
    return sh.report(failures, f"the highlight went into the second ending at {scale}x")


if __name__ == "__main__":
    sh.run(main)
