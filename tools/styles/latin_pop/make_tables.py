#!/usr/bin/env python3
"""Writes the pattern tables of the Latin and pop styles.

One module per style family holds its figure library and rules (see each
module's docstring); this driver writes one table file per style class:
`table<TAB>key<TAB>provenance<TAB>text`, provenance "quoted" for the texts the
style's description gives word for word and "authored" for ours. Python 3
standard library only; deterministic (same input, same bytes).

Usage: make_tables.py [OUTPUT_DIR]   (default: src/styles/data/tables)
       make_tables.py --check TABLES_DIR   (exit 1 when a committed file differs)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import groups  # noqa: E402
import brazil  # noqa: E402
import country  # noqa: E402
import cuba  # noqa: E402
import disco  # noqa: E402
import funk  # noqa: E402
import reggae  # noqa: E402
import rnb_soul  # noqa: E402
import rock  # noqa: E402
import slow_rock  # noqa: E402
import smooth  # noqa: E402
import swing_pop  # noqa: E402

sys.path.append(os.path.join(HERE, ".."))
import bass_rule  # noqa: E402
import bass_touch  # noqa: E402
import comping_touch  # noqa: E402

HEADER = "# Written by tools/styles/latin_pop/make_tables.py; table, key, provenance, text.\n"
STYLES = {
    "LatinArgentinaTango": brazil.tango,
    "LatinBrazilBossaAcoustic": brazil.bossa_acoustic,
    "LatinBrazilBossaElectric": brazil.bossa_electric,
    "LatinBrazilSamba": brazil.samba,
    "LatinCubaBolero": cuba.bolero,
    "LatinCubaChaChaCha": cuba.cha_cha_cha,
    "LatinCubaSonMontuno23": cuba.son_montuno(False),
    "LatinCubaSonMontuno32": cuba.son_montuno(True),
    "PopBluegrass": country.bluegrass,
    "PopBluegrassAcc": country.bluegrass_layer,
    "PopCountry": country.country,
    "PopDisco": disco.table,
    "PopFunk": funk.table,
    "PopReggae": reggae.table,
    "PopRnB": rnb_soul.rnb,
    "PopRock": rock.table,
    "PopRock128": swing_pop.rock128,
    "PopShuffle": swing_pop.shuffle,
    "PopSlowRock": slow_rock.table,
    "PopSmooth": smooth.table,
    "PopSoul": rnb_soul.soul,
}


def contents(table, class_name):
    rows = comping_touch.touch_rows(
        class_name, bass_touch.touch_rows(class_name, bass_rule.mend_rows(table.rows)))
    return HEADER + "".join("\t".join(row) + "\n" for row in rows)


def check(tables_dir):
    stale = []
    for class_name, build in STYLES.items():
        path = os.path.join(tables_dir, class_name + ".tsv")
        try:
            with open(path, encoding="utf-8", newline="") as f:
                committed = f.read()
        except OSError:
            committed = None
        if committed != contents(build(groups), class_name):
            stale.append(class_name)
    for name in stale:
        print("differs from the tool's output:", name)
    print("%d tables checked, %d differ" % (len(STYLES), len(stale)))
    return 1 if stale else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    out_dir = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "..", "..", "src", "styles",
                                                         "data", "tables")
    os.makedirs(out_dir, exist_ok=True)
    for class_name, build in STYLES.items():
        with open(os.path.join(out_dir, class_name + ".tsv"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(contents(build(groups), class_name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
