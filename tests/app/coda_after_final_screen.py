#!/usr/bin/env python3
"""A coda written past the final bar line is bars of the chart, through the screen.

A song of eight bars with the coda sign over bar 4 and "D.C. al Coda" under the last
bar is added with `zorvi add`, opened from the Songs list and edited: a click on the
last bar's chord, the Space key past the final bar line, the Coda key of the chart
keyboard's symbols, then "Gm7", Space to the next bar, "C7", Space, "F6", typed on the
desktop keyboard, and Save. The stored chart must give each typed chord a bar of its
own after the final bar line (no alternate chords), the coda a section of its own that
ends with the final bar line, and `zorvi parse --unfold` must
play the chart, then bars 1 to 4 again, then the coda's G-7, C7 and F6. The same steps
over the chart ending with a section end ("]") in place of the final bar line give the
same bars, the coda closed by a final bar line. The editor's chart is grabbed after the
typing and saved as coda_after_final.png (coda_after_section_end.png).

usage: coda_after_final_screen.py ZORVI-PRO ZORVI
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SONG = "Coda After The End"
CHART = ("[T44C^7   |A-7   |D-7   |QG7   |C^7   |A-7   |D-7   "
         "|<D.C. al Coda>G7   Z")
# The same chart ending with a section end: the coda follows the line, as wide as typed,
# and ends with the final bar line.
SECTION_SONG = "Coda After A Section End"
SECTION_CHART = CHART[:-1] + "]"
SECTION_CODA = ",Q,G-7   |C7   |F6Z"
ONCE = ["C^7", "A-7", "D-7", "G7", "C^7", "A-7", "D-7", "G7"]
PLAYED = ONCE + ONCE[:4] + ["G-7", "C7", "F6"]
# The coda as stored: a section of its own, a bar of four cells to each chord, the last
# one closed with the final bar line.
CODA = "[,Q,G-7   |C7   |F6Z"


def cell(s, chart, column, row):
    """The middle of an editor cell (columns 1 to 16, rows from 1) in the chart's units."""
    return s.on_chart(chart, 19 * column + 2, round(48.3 * row + 6))


def played_bars(s, chart):
    bars = json.loads(s.zorvi("parse", "--unfold", chart))["bars"]
    return [" ".join(c["root"] + c["quality"] + ("/" + c["inversion"] if c["inversion"] else "")
                     for c in bar["chords"]) for bar in bars]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []

    def prepare(home):
        for title, chart in ((SONG, CHART), (SECTION_SONG, SECTION_CHART)):
            sh.zorvi(sys.argv[2], home, "add", "--title", title, "--composer", "Some Writer",
                     "--style", "Medium Swing", "--key", "C", "--chart", chart)

    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=prepare) as s:
        s.get_started()
        type_the_coda(s, SONG, CHART, "Z", CODA, "coda_after_final.png", failures)
        s.click(s.wait_showing("text", "Search"))  # the list shows every song again
        s.key("ctrl+a", "BackSpace")
        type_the_coda(s, SECTION_SONG, SECTION_CHART, "]", SECTION_CODA,
                      "coda_after_section_end.png", failures)
    return sh.report(failures, "a coda typed past the final bar line is played after the jump")


def type_the_coda(s, song, original, line, coda, picture, failures):
    """Types the coda past the chart's last line `line` and checks the stored chart."""
    s.open_song(song)
    s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
    editor = s.wait_showing("dialog", "Editor")
    chart = s.wait("the editor's chart", lambda: s.find("filler", "Chart", under=editor))[0]
    s.click(cell(s, chart, 13, 2))  # the last bar's G7
    field = s.wait_showing("text", "Chord")
    s.click(field)
    s.key("space", "space", "space", "space")  # past the final bar line
    s.click(s.wait_showing("push button", lambda n: n.lower() == "symbols"))
    s.click(s.wait_showing("push button", "Coda"))
    s.click(s.wait_showing("push button", lambda n: n.lower() == "chords"))
    s.click(field)
    s.type("Gm7")
    s.key("space", "space", "space", "space")
    s.type("C7")
    s.key("space", "space", "space", "space")
    s.type("F6")
    s.key("space")
    s.settled(s.box(chart)).save(picture)
    s.click(s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on"))
    s.click(s.find("push button", "Done", under=editor)[0])
    s.wait_gone("dialog", "Editor")

    def stored():
        text = json.loads(s.zorvi("show", song))["chordProgression"]
        return text if text != original else None
    text = s.wait("the saved chart", stored, 15)
    ending = text[text.index(line) + 1:].strip()
    if ending != coda:
        failures.append(f"{song}: the chart ends {ending!r} after its {line!r}, not {coda!r}")
    played = played_bars(s, text)
    if played != PLAYED:
        failures.append(f"{song}: the band plays {played}, not {PLAYED} (chart {text!r})")


if __name__ == "__main__":
    sh.run(main)
