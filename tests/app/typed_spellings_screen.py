#!/usr/bin/env python3
"""Chords spelled as `zorvi help add` shows them draw as the chart's own, through the screen.

Two songs are added with `zorvi add --chart`: one spelled as musicians type ("Dm6",
"Bbm7b5", "Am7", "Cmaj7/E", "Fdim7", "Gsus4"), one in the chart's own spelling of the same
chords ("D-6", "Bbh7", ...). Each is opened from the Songs list with a click, in the
Guitar Chords display and in the standard glyphs, and the chart's rows are grabbed from
the screen: the typed song must draw exactly what the chart's own spelling draws (the
glyphs, the chord names over the diagrams and the diagrams' dots), where it used to draw
the qualities as text over all-muted diagrams. The grabs are saved as
typed_spellings_<display>_<1x|2x>.png.

usage: typed_spellings_screen.py ZORVI-PRO ZORVI [2]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

TYPED = "Spelled As Typed"
OWN = "Spelled As Charted"
CHARTS = {
    TYPED: "[T44Dm6   |Bbm7b5   |Am7   |Cmaj7/E   ][Fdim7   |Gsus4   |Ebmaj7   |Dm7 G7 Z",
    OWN: "[T44D-6   |Bbh7   |A-7   |C^7/E   ][Fo7   |Gsus   |Eb^7   |D-7 G7 Z",
}
DISPLAYS = {"guitar": 2, "glyphs": 0}


def prepare_songs(cli):
    def prepare(home):
        for title, chart in CHARTS.items():
            sh.zorvi(cli, home, "add", "--title", title, "--composer", "Some Writer",
                     "--style", "Medium Swing", "--key", "C", "--chart", chart)
    return prepare


def rows_of(s):
    """A settled grab of the chart's two rows, below its title (the style and composer
    line, the same in both songs, included)."""
    return s.settled(s.on_chart(s.song_chart(), 0, 16, 320, 120))


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    # One window (the accessibility bus binds once a process), started again for each
    # display once the first start has written its settings.
    with sh.Screen(sys.argv[1], cli=sys.argv[2], scale=scale,
                   prepare=prepare_songs(sys.argv[2])) as s:
        s.get_started()
        for display, mode in DISPLAYS.items():
            s.open_song(OWN)  # the window takes the keys
            s.click(s.wait_showing("text", "Search"))
            s.key("ctrl+a", "BackSpace", "ctrl+q")
            s.restart(between=lambda: s.zorvi("defaults", "set", "SONG_VIEW_FONT", str(mode)))
            grabs = {}
            for title in (OWN, TYPED):
                s.open_song(title)
                grabs[title] = rows_of(s)
                s.click(s.wait_showing("text", "Search"))
                s.key("ctrl+a", "BackSpace")
            grabs[TYPED].save(f"typed_spellings_{display}_{scale}x.png")
            grabs[OWN].save(f"charted_spellings_{display}_{scale}x.png")
            differing = grabs[TYPED].differing(grabs[OWN])
            if differing:
                failures.append(f"{display}: the typed spellings draw otherwise than the chart's"
                                f" own ({differing} pixels differ; see"
                                f" typed_spellings_{display}_{scale}x.png)")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
