#!/usr/bin/env python3
"""Writes the pattern tables of the traditional and Latin jazz styles.

usage: make_tables.py [--out DIR] [--check DIR]

--out DIR   where the tables go (default: src/styles/data/tables of this tree)
--check DIR writes them into DIR and compares them byte for byte with the
            committed tables; exits 1 on any difference (the CTest test).

One module per style holds its figure library and rules (see each docstring);
output is deterministic: the same sources give the same bytes. Rows are
`table<TAB>key<TAB>provenance<TAB>text`; provenance "quoted" marks a text that
is given verbatim, "quoted-suspect" such a text kept although it looks wrong,
"authored" one written here by rule.
"""
import filecmp
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import doo_doo_cats  # noqa: E402
import gypsy_jazz  # noqa: E402
import jazz_latin  # noqa: E402
import latin_swing  # noqa: E402
import new_orleans  # noqa: E402
import second_line  # noqa: E402
import trad_jazz  # noqa: E402

sys.path.append(os.path.join(HERE, ".."))
import bass_rule  # noqa: E402
import comping_touch  # noqa: E402

HEADER = "# Written by tools/styles/jazz_trad/make_tables.py; table, key, provenance, text.\n"
STYLES = [
    ("JazzNewOrleansSwing", new_orleans),
    ("JazzTradJazz", trad_jazz),
    ("JazzSecondLine", second_line),
    ("JazzDooDooCats", doo_doo_cats),
    ("JazzGypsyJazz", gypsy_jazz),
    ("JazzLatinSwing", latin_swing),
    ("JazzLatin", jazz_latin),
]
TABLES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "src", "styles", "data", "tables"))


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    names = []
    for class_name, module in STYLES:
        table = module.build()
        path = os.path.join(out_dir, class_name + ".tsv")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(HEADER)
            for row in comping_touch.touch_rows(class_name, bass_rule.mend_rows(table.rows)):
                f.write("\t".join(row) + "\n")
        names.append(class_name + ".tsv")
    return names


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        names = write(argv[2])
        bad = [n for n in names
               if not filecmp.cmp(os.path.join(argv[2], n), os.path.join(TABLES, n), shallow=False)]
        for n in bad:
            print("differs from the tool's output: " + n)
        return 1 if bad else 0
    out = argv[2] if len(argv) == 3 and argv[1] == "--out" else TABLES
    write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
