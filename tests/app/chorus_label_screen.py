#!/usr/bin/env python3
"""Which chorus is playing stays in sight while the chart pages, through the screen, at
a screen scale of 1 or 2.

"Rhythm Changes in Bb" (32 bars, seven rows) is opened and a real click on Play starts
the band on a private sound server (sound_server.py). Once the first bar is lit, the
chart is grabbed once a second: five times at the window's first size, then in a small
window (760 by 460) through the wrap into the second chorus, then in a wide, short
window (1400 by 400) through the wrap into the third. Every grab must show the chorus
label (its dark box with the accent text) at the top right of what shows of the chart,
wherever the chart has scrolled to; the chart must have paged in the two later windows,
else the test shows nothing, and a new chorus must show the chart from its top, title
and all (in the short window too, where a chart laid out for two rows alone left the
header cut at the first row). Grabs are saved as chorus-label-SCALEx-*.png beside the test's output.
Skips (77) without Xvfb, the buses, the tools or PulseAudio.

usage: chorus_label_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Rhythm Changes in Bb"


def is_label_grey(r, g, b):
    """The label's box: black at alpha 0.6 over the white page."""
    return 85 <= r <= 120 and abs(r - g) <= 8 and abs(g - b) <= 8


def label_box(picture, scale):
    """The box (left, top, right, bottom) of the chorus label's grey in the top right of
    the picture (its right half, its top 80 points): the rows holding a long run of it,
    in one block. None when there is no such block."""
    rgb, width = picture.rgb, picture.width
    rows = []
    for y in range(min(picture.height, 80 * scale)):
        base = 3 * y * width
        run, best, end = 0, 0, 0
        for x in range(width // 2, width):
            i = base + 3 * x
            if is_label_grey(rgb[i], rgb[i + 1], rgb[i + 2]):
                run += 1
                if run > best:
                    best, end = run, x
            else:
                run = 0
        if best >= 6 * scale:
            rows.append((y, end - best + 1, end))
    if not rows:
        return None
    # The first block of consecutive rows.
    block = [rows[0]]
    for row in rows[1:]:
        if row[0] != block[-1][0] + 1:
            break
        block.append(row)
    if len(block) < 4 * scale:
        return None
    return (min(r[1] for r in block), block[0][0], max(r[2] for r in block), block[-1][0])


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
        song = s.wait_showing("filler", "Song")
        s.click(s.find("push button", "Play", under=s.player())[0])

        def shown_chart():
            """The part of the chart that shows (the pane and the view, crossed), and the
            view's top on the screen."""
            # Asked again while the tree is rebuilt (a resize on a busy machine).
            charts = s.wait("the chart on screen", lambda: s.find("filler", "Chart", under=song))
            pane, view = s.box(charts[0]), s.box(charts[-1])
            left, top = max(pane[0], view[0]), max(pane[1], view[1])
            right = min(pane[0] + pane[2], view[0] + view[2])
            bottom = min(pane[1] + pane[3], view[1] + view[3])
            return (left, top, right - left, bottom - top), view

        s.wait("the first bar lit", lambda: sh.highlight_rows(s.grab(shown_chart()[0])), 60)

        def watch(window, wraps_wanted=0, grabs_wanted=None, pages=True, top_at_wrap=False):
            """A grab a second until the highlight has come back to the chart's first row
            `wraps_wanted` times (or `grabs_wanted` grabs are taken); each must show the
            label at the top right of what shows. `pages`: the chart must have scrolled;
            `top_at_wrap`: the chart must show from its top once it has wrapped."""
            tops, grabs, wraps, saved = set(), 0, 0, False
            last_lit = None
            end = time.monotonic() + 80 * sh.TIME_SCALE
            while time.monotonic() < end and wraps < wraps_wanted or grabs < (grabs_wanted or 0):
                started = time.monotonic()
                shown, view = shown_chart()
                picture = s.grab(shown)
                if shown_chart()[1] != view:
                    continue  # the chart moved while it was grabbed
                grabs += 1
                tops.add(view[1])
                lit = sh.highlight_rows(picture)
                if lit:
                    lit_at = lit[0] + shown[1] - view[1]  # in the whole chart
                    pitch = sh.ROW_PITCH_PER_BAR_LINE * (lit[-1] - lit[0])
                    # Back to the top from the last rows (the repeat goes back from the
                    # second row only).
                    if last_lit is not None and lit_at < last_lit - 2.5 * pitch:
                        wraps += 1
                        if top_at_wrap and view[1] != shown[1]:
                            path = f"chorus-label-{scale}x-{window}-wrap.png"
                            picture.save(path)
                            failures.append(f"{window} window: the next chorus shows the chart "
                                            f"{shown[1] - view[1]} px down from its top, its "
                                            f"title cut; see {path}")
                    last_lit = lit_at
                box = label_box(picture, scale)
                problem = None
                if box is None:
                    problem = "no chorus label in sight"
                else:
                    left, top, right, bottom = box
                    if top > 4 * scale or right < picture.width - 12 * scale:
                        problem = (f"the chorus label stands at {left}..{right}, {top}..{bottom}, "
                                   f"not at the top right of {picture.width} by {picture.height}")
                if problem:
                    path = f"chorus-label-{scale}x-{window}-{grabs}.png"
                    picture.save(path)
                    failures.append(f"{window} window, grab {grabs}: {problem}; see {path}")
                elif view[1] < shown[1] and not saved:
                    picture.save(f"chorus-label-{scale}x-{window}.png")  # the chart scrolled
                    saved = True
                time.sleep(max(0.0, 1.0 - (time.monotonic() - started)))
            if wraps < wraps_wanted:
                failures.append(f"in the {window} window the band did not come round the chorus")
            if pages and len(tops) < 2:
                failures.append(f"in the {window} window the chart never paged (its top at "
                                f"{sorted(tops)}): the test shows nothing")
            return grabs

        def resize(width, height):
            for w in s._windows():
                s.xdotool("windowmove", w, 0, 0)
                s.xdotool("windowsize", w, width * scale, height * scale)
            time.sleep(1.0)

        # The window's first size: the chart shows whole, label and all.
        grabs = watch("first", grabs_wanted=5, pages=False)
        # A small window: the chart turns its pages, and the next chorus shows it from
        # its top again.
        resize(760, 460)
        grabs += watch("small", wraps_wanted=1, top_at_wrap=True)
        # Wide and short: the chart pages at every other row.
        resize(1400, 400)
        grabs += watch("wide", wraps_wanted=1, top_at_wrap=True)
        s.click(s.find("push button", "Stop", under=s.player())[0])
    return sh.report(failures, f"the chorus label showed in all {grabs} grabs at {scale}x")


if __name__ == "__main__":
    sh.run(main)
