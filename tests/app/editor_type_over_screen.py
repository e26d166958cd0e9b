#!/usr/bin/env python3
"""In the editor, a chord typed over a cell replaces it, through the screen.

A song whose bars hold each kind of cell (a chord, a slash chord, an alternate chord, a
free quality, a one-bar and a two-bar repeat, a blank) is opened in the editor. Each cell
is clicked with the pointer and a chord typed on the keyboard (the alternate one with the
alternate chord's entry, "(" ... ")"); then Ctrl+S, Ctrl+Z, Ctrl+S, Ctrl+Shift+Z, Ctrl+S:
the chart `zorvi show` reads after each Save must be, in turn, the chart with that cell
replaced (it used to get the typed chord appended: "C∆7F#7"), the chart before, and the
replaced one again. "|" typed on the keyboard then puts a bar line on a cell as the chart
keyboard's key does (it used to be ignored).

usage: editor_type_over_screen.py ZORVI-PRO ZORVI
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

SONG = "Type Over"
CHART = "[T44C^7   |D-7/G   |C7(Db7)   |C*foo*   |x   |r   |    |F7   Z "
# (what the cell holds, its column and row on the editor's grid, the keys typed, the
# stored bar after the typing: the bar's text as it reads in the stored chart)
CELLS = [
    ("a chord", 1, 1, "F#7", "[T44F#7   |"),
    ("a slash chord", 5, 1, "Eb7", "|Eb7   |"),
    ("an alternate chord", 9, 1, "(Gb7)", "|C7(Gb7)   |"),
    ("a free quality", 13, 1, "A7", "|A7   |"),
    ("a one-bar repeat", 1, 2, "Bb7", "|Bb7   |"),
    ("a two-bar repeat", 5, 2, "Ab7", "|Ab7   |"),
    ("a blank cell", 9, 2, "G7", "|G7   |"),
]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []

    def prepare(home):
        sh.zorvi(sys.argv[2], home, "add", "--title", SONG, "--composer", "Tester",
                 "--style", "Medium Swing", "--key", "C", "--chart", CHART)

    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=prepare) as s:
        s.get_started()
        s.open_song(SONG)
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        editor = s.wait_showing("dialog", "Editor")
        chart = s.wait("the editor's chart", lambda: s.find("filler", "Chart", under=editor))[0]
        save = s.find("push button", "Save", under=editor)[0]
        enabled = s.pyatspi.STATE_ENABLED

        def stored():
            return json.loads(s.zorvi("show", SONG))["chordProgression"]

        def saved(what):
            """Ctrl+S (Save must be on), then the chart as stored."""
            try:
                s.wait(f"Save to come on ({what})", lambda: save.getState().contains(enabled),
                       15)
            except AssertionError:
                failures.append(f"{what}: nothing to save")
                return stored()
            s.key("ctrl+s")
            s.wait(f"Save to go off ({what})", lambda: not save.getState().contains(enabled), 15)
            return stored()

        # The chart view itself, 320 units across, centred in its scroller's viewport.
        view = chart.getChildAtIndex(0).getChildAtIndex(0)

        def click_cell(column, row):
            # A cell's middle in the chart's units: 19 units a cell, 48.3 a line.
            left, top, width, _ = s.box(view)
            unit = width / 320
            s.click((int(left + unit * (19 * column + 2)), int(top + unit * (48.3 * row + 6))))

        field = s.wait("the chord field", lambda: s.find("text", "Chord", under=editor))[0]

        def shown_selected():
            """Whether the chord field shows the clicked cell's chord all selected."""
            text = field.queryText()
            count = text.characterCount
            return count == 0 or (text.getNSelections() == 1 and
                                  tuple(text.getSelection(0)) == (0, count))

        before = stored()
        for name, column, row, keys, bar in CELLS:
            click_cell(column, row)
            try:
                s.wait(f"{name} shown selected", shown_selected, 10)
            except AssertionError:
                failures.append(f"{name}: the clicked cell's chord is not shown selected")
            s.type(keys)
            s.key("Tab")
            typed = saved(name)
            if bar not in typed:
                failures.append(f"{name}: {keys!r} typed over it stores {typed!r}, "
                                f"without the bar {bar!r}")
            s.key("ctrl+z")
            undone = saved(name + ", undone")
            if undone != before:
                failures.append(f"{name}: Ctrl+Z stores {undone!r}, not {before!r}")
            s.key("ctrl+shift+z")
            redone = saved(name + ", redone")
            if redone != typed:
                failures.append(f"{name}: Ctrl+Shift+Z stores {redone!r}, not {typed!r}")
            before = redone

        # "|" on the keyboard is the chart keyboard's bar line: on the blank cell of the
        # first bar, it closes the bar's first chord.
        click_cell(2, 1)
        s.type("|")
        lined = saved("the bar line")
        if not lined.startswith("[T44F#7|"):
            failures.append(f"'|' typed on the second cell stores {lined!r}")
    return sh.report(failures, "a chord typed over each kind of cell replaces it")


if __name__ == "__main__":
    sh.run(main)
