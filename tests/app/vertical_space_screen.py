#!/usr/bin/env python3
"""A vertical space right after a chord, on the song screen, through the screen.

The editor writes a cell's vertical space right after the chord of the cell before
("G7Y"). The chart must draw that as the chord G7 and a vertical space, exactly as the
same chart with a separator ("G7,Y"), not as a chord "G7Y" on an unbroken row. Two
songs, one of each, are opened from the title list and their charts (below the header,
which shows the title) are grabbed, at a screen scale of 1 or 2: they must be the same
picture (vertical-space-SCALEx.png and vertical-space-separated-SCALEx.png).

usage: vertical_space_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SONGS = {"Above The Space": "[C7 F7 |G7Y    |C7 Z ",
         "Above The Comma": "[C7 F7 |G7,Y    |C7 Z "}


def main():
    failures = []
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1

    def prepare(home):
        for title, chart in SONGS.items():
            sh.zorvi(sys.argv[2], home, "add", "--title", title, "--composer", "Me",
                     "--style", "Medium Swing", "--key", "C", "--chart", chart)

    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=prepare, scale=scale) as s:
        s.get_started()
        charts = {}
        for title, name in (("Above The Space", f"vertical-space-{scale}x.png"),
                            ("Above The Comma", f"vertical-space-separated-{scale}x.png")):
            s.click(s.wait_showing("table cell", title))
            s.wait(f"{title!r} on the song screen", lambda: s.shown_song() == title)
            # The rows of the chart, below the header with the title.
            charts[title] = s.settled(s.on_chart(s.song_chart(), 0, 30, 320, 110))
            charts[title].save(name)
        differing = charts["Above The Space"].differing(charts["Above The Comma"])
        if differing:
            failures.append(f"a chord followed by a vertical space draws otherwise than with a "
                            f"separator before the space ({differing} pixels differ)")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
