#!/usr/bin/env python3
"""Writes the pattern tables of the even-feel jazz styles.

Bossa Nova, Afro 12/8, Ballad Even, Ballad Melodic, Long Notes, Blue Note,
Even 8ths, Even 8ths Open and Even 16ths: one module per style family holds
its figure library and rules (see each module's docstring). Python 3 stdlib
only and deterministic: the same sources give the same bytes.

    python3 tools/styles/jazz_even/make_tables.py [--out DIR | --check DIR]

DIR defaults to src/styles/data/tables. --check writes nothing and fails when
a file in DIR differs by one byte from what the tool writes (a CTest runs it,
so the committed tables stay the tool's output).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import afro_128  # noqa: E402
import ballads  # noqa: E402
import blue_note  # noqa: E402
import bossa_nova  # noqa: E402
import even_8ths  # noqa: E402
import even_8ths_open  # noqa: E402
import even_16ths  # noqa: E402

sys.path.append(os.path.join(HERE, ".."))
import bass_touch  # noqa: E402
import comping_touch  # noqa: E402

HEADER = "# Written by tools/styles/jazz_even/make_tables.py; table, key, provenance, text.\n"

STYLES = {
    "JazzBossaNova": bossa_nova.bossa_nova,
    "JazzBalladEven": ballads.ballad_even,
    "JazzBalladMelodic": ballads.ballad_melodic,
    "JazzLongNotes": ballads.long_notes,
    "JazzEven8ths": even_8ths.even_8ths,
    "JazzEven8thsOpen": even_8ths_open.even_8ths_open,
    "JazzEven16ths": even_16ths.even_16ths,
    "JazzBlueNote": blue_note.blue_note,
    "JazzAfro128": afro_128.afro_128,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "..", "src", "styles",
                                                      "data", "tables"))
    parser.add_argument("--check", metavar="DIR")
    args = parser.parse_args()
    stale = []
    for class_name, build in STYLES.items():
        rows = comping_touch.touch_rows(class_name,
                                        bass_touch.touch_rows(class_name, build().rows()))
        text = HEADER + "".join("\t".join(row) + "\n" for row in rows)
        if args.check:
            path = os.path.join(args.check, class_name + ".tsv")
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(path)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, class_name + ".tsv"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(text)
    for path in stale:
        print("differs from the tool's output: %s" % path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
