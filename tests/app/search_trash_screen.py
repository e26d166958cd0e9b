#!/usr/bin/env python3
"""A search's rows follow the library, through the screen.

Types a search into the title list, opens one of its results with a click and moves it
to the trash from the song screen's edit menu. The results must lose its row (in the
accessibility tree), and a click where its row stood must not open the trashed song.
Skips (77) without Xvfb, the buses or the tools.

usage: search_trash_screen.py ZORVI-PRO ZORVI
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
        titles = s.zorvi("list").splitlines()

        def results():
            return [cell for cell in s.find("table cell") if cell.name in titles]

        s.click(s.wait_showing("text", "Search"))
        s.type("blues")
        found = s.wait("the search to narrow the rows",
                       lambda: (lambda r: r if 2 <= len(r) < len(titles) else None)(results()))
        names = [cell.name for cell in found]
        trashed, box = names[1], s.box(found[1])
        s.click(found[1])
        s.wait_showing("label", trashed)  # the song screen's title
        # The song screen's edit menu: Edit, Duplicate, New Song, Move to Trash (its bar
        # is made anew for the song shown: found once the screen settled).
        s.settled()
        # A node found while the bar was being made anew can go stale before the click
        # reads its place: the click is tried again on a fresh find.
        s.wait("a click on the Editor button",
               lambda: s.click(s.find("push button", "Editor")[0]) or True, 60)
        s.settled()
        s.key("Down", "Down", "Down", "Down", "Return")
        s.wait("the song to go to the trash",
               lambda: trashed in s.zorvi("list", "--trash").splitlines(), 15)
        try:
            s.wait("the results to lose the trashed song's row",
                   lambda: [c.name for c in results()] == [n for n in names if n != trashed], 10)
        except AssertionError:
            failures.append(f"the results still list {trashed!r}: "
                            f"{[c.name for c in results()]}")
        s.settled()
        s.click(box)
        s.settled()
        if s.find("label", trashed):
            failures.append(f"a click on the row where {trashed!r} stood opens it from the trash")
    return sh.report(failures, "the search's rows follow the trash")


if __name__ == "__main__":
    sh.run(main)
