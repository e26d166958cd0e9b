#!/usr/bin/env python3
"""A chart a few points taller than its pane shows its top again at the next chorus,
through the screen, at a screen scale of 1 or 2.

An eight-row chart (added with zorvi, played in a fast style) is opened in a window of
1100 by 880, where the chart is some twenty points taller than its pane: the band's
last row turns it by those points. A real click on Play starts the band on a private
sound server (sound_server.py) and the chart is grabbed over and over: once the chart
has turned at the last row and the highlight is back on the first row, the chart must
show from its top, its title in sight, not stay turned with the title cut. The grab at
the new chorus is saved as chart-top-SCALEx.png beside the test's output. Skips (77)
without Xvfb, the buses, the tools or PulseAudio.

usage: chart_top_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

TITLE = "Nearly"
CHART = "[T44" + "".join("C^7   |A-7   |D-7   |G7   " + ("Z" if row == 7 else "|")
                         for row in range(8))


def lit_box(picture):
    """The top and bottom of the highlight's yellow in the picture, or None."""
    rows = sh.highlight_rows(picture)
    return (rows[0], rows[-1]) if rows else None


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    cli = sys.argv[2]

    def prepare(home):
        subprocess.run([cli, "--home", home, "add", "--title", TITLE, "--composer", "Me",
                        "--style", "Up Tempo Swing", "--key", "C", "--chart", CHART],
                       check=True, capture_output=True)

    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=cli, env=sound.env, scale=scale, prepare=prepare) as s:
        s.get_started()
        s.open_song(TITLE)
        s.wait_showing("filler", "Song")
        for w in s._windows():
            s.xdotool("windowmove", w, 0, 0)
            s.xdotool("windowsize", w, 1100 * scale, 880 * scale)
        time.sleep(1.0)
        charts = s.song_charts()
        pane, view = s.box(charts[0]), s.box(charts[-1])
        if not 0 < view[3] - pane[3] < 40 * scale:
            failures.append(f"the chart ({view[3]} high) is not a few points taller than its "
                            f"pane ({pane[3]})")
        s.click(s.find("push button", "Play", under=s.player())[0])

        turned, last_top, wrapped = False, None, False
        end = time.monotonic() + 90 * sh.TIME_SCALE
        while time.monotonic() < end and not wrapped:
            pane, view = s.box(charts[0]), s.box(charts[-1])
            picture = s.grab(pane)
            if s.box(charts[-1]) != view:
                continue  # the chart moved while it was grabbed
            lit = lit_box(picture)
            if lit is None:
                continue
            top = lit[0] + pane[1] - view[1]  # in the whole chart
            pitch = sh.ROW_PITCH_PER_BAR_LINE * (lit[1] - lit[0])
            turned = turned or view[1] < pane[1]
            if turned and last_top is not None and top < last_top - 2.5 * pitch:
                wrapped = True
                path = f"chart-top-{scale}x.png"
                picture.save(path)
                if view[1] != pane[1]:
                    failures.append(f"the next chorus shows the chart {pane[1] - view[1]} px "
                                    f"down from its top, its title cut; see {path}")
            last_top = top
        s.click(s.find("push button", "Stop", under=s.player())[0])
    if not turned:
        failures.append("the chart never turned: the test shows nothing")
    elif not wrapped:
        failures.append("the band did not come round to the next chorus")
    return sh.report(failures, f"the next chorus showed the chart from its top at {scale}x")


if __name__ == "__main__":
    sh.run(main)
