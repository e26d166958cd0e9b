#!/usr/bin/env python3
"""The composer and style lists through the screen: a row shows its name at the left and
its song count at the right on the same line (the title list's rows put the composer
under the title), at a screen scale of 1 or 2. The lists are reached through the sort
sheet with a click and the keys, as a keyboard user chooses in a popup menu. The grabs
are saved as list-counts-LIST-SCALEx.png beside the test's output.

usage: list_counts_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

# (the sort sheet's choice counted from its top, the list's title, a row)
LISTS = [(2, "Composers", "Zorvi Exercises"), (3, "Styles", "Funk")]


def inked(picture, x0, x1, y0, y1, background):
    """Pixels of the picture's part that differ clearly from the row's background."""
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if sum(abs(a - b) for a, b in zip(picture.pixel(x, y), background)) > 90)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], scale=scale) as s:
        s.get_started()
        for downs, title, name in LISTS:
            s.click(s.wait_showing("push button", "Sort"))
            s.settled()  # the sort sheet, out of the accessibility tree
            s.key(*["Down"] * downs, "Return")
            s.wait_showing("label", title, 15)
            row = s.wait_showing("table cell", name)
            x, y, w, h = s.box(row)
            picture = s.settled((x, y, w, h))
            picture.save(f"list-counts-{title.lower()}-{scale}x.png")
            background = picture.pixel(w - 2, 2)
            # A count at the right, on the name's line: ink in the right third of the
            # row's middle band (a subtitle row has its detail under the name, at the left).
            right = inked(picture, 2 * w // 3, w - 4 * scale, h // 4, 3 * h // 4, background)
            if right < 10 * scale * scale:
                failures.append(f"the {title} row {name!r} shows no count at its right "
                                f"({right} pixels of ink there)")
    return sh.report(failures, f"the composer and style rows show their counts at the right "
                               f"at {scale}x")


if __name__ == "__main__":
    sh.run(main)
