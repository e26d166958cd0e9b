#!/usr/bin/env python3
"""A list on a tab not shown is not on screen over the accessibility bus.

Through the screen: with the Songs tab up, the title list's rows (table cells named for
the library's songs) are showing; a click on the Playlists tab must leave none of them,
nor the list itself, reporting "showing" or "visible" (a screen reader would read them,
and a search by name would meet them), though they stay in the tree; a click on Songs
must bring them back. Skips (77) without Xvfb, the buses or the tools.

usage: hidden_list_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        titles = set(s.zorvi("list").splitlines())
        on_screen = (s.pyatspi.STATE_SHOWING, s.pyatspi.STATE_VISIBLE)

        def said(node):
            state = node.getState()
            return [s.pyatspi.stateToString(st) for st in on_screen if state.contains(st)]

        def title_cells(under, showing):
            return [c for c in s.find("table cell", showing=showing, under=under)
                    if c.name in titles]

        def tab(name):
            s.click(s.wait_showing("page tab", name))
            s.wait(f"the {name} tab", lambda: s.find("page tab list")[0].name == name, 10)

        # The title list: the view holding the library's rows on screen.
        first = s.wait("the title list's rows", lambda: title_cells(None, True))[0]
        songs = first.parent
        if songs is None:
            return sh.report([f"the row {first.name!r} stands in no list"])
        shown = len(title_cells(songs, True))

        tab("Playlists")
        s.settled()
        hidden = title_cells(songs, False)
        if len(hidden) < shown:
            failures.append(f"the hidden title list lost rows from the tree: {len(hidden)} "
                            f"of {shown}")
        for cell in hidden:
            if said(cell):
                failures.append(f"with the Playlists tab up, the title list's row "
                                f"{cell.name!r} says {'/'.join(said(cell))}")
        if said(songs):
            failures.append(f"with the Playlists tab up, the title list says "
                            f"{'/'.join(said(songs))}")
        if title_cells(None, True):
            failures.append("a search for a song's row on screen meets the hidden title list: "
                            f"{[c.name for c in title_cells(None, True)][:5]}")

        tab("Songs")
        try:
            s.wait("the title list's rows back on screen",
                   lambda: len(title_cells(songs, True)) == shown, 10)
        except AssertionError:
            failures.append(f"back on the Songs tab, {len(title_cells(songs, True))} of "
                            f"{shown} rows say they are showing")
    return sh.report(failures, "a hidden list is not on screen over the accessibility bus")


if __name__ == "__main__":
    sh.run(main)
