#!/usr/bin/env python3
"""Escape ends a search of the title list, wherever the keyboard is, through the screen.

"vamp" typed into the Songs list's search narrows the rows; Escape must empty the field
and bring every row back, with the keyboard in the field and with it in the results
after a click on one of them (the song it opened stays on the song screen).

usage: search_escape_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        field = s.wait_showing("text", "Search")
        for where in ("the field", "the results"):
            s.click(field)
            s.type("vamp")
            s.wait("the search to narrow the rows",
                   lambda: not s.find("table cell", "Bossa Practice")
                   and s.find("table cell", "Dorian Vamp"))
            if where == "the results":
                s.click(s.wait_showing("table cell", "Dorian Vamp"))
                s.wait("the result on the song screen", lambda: s.shown_song() == "Dorian Vamp")
            s.key("Escape")
            try:
                s.wait("every row back", lambda: s.find("table cell", "Bossa Practice"), 10)
            except AssertionError:
                failures.append(f"Escape in {where} left the search "
                                f"{field.queryText().getText(0, -1)!r}")
                s.click(field)
                s.key("ctrl+a", "BackSpace", "Escape")
                continue
            if field.queryText().getText(0, -1):
                failures.append(f"Escape in {where} left {field.queryText().getText(0, -1)!r} "
                                "in the field")
    return sh.report(failures, "Escape ends the search")


if __name__ == "__main__":
    sh.run(main)
