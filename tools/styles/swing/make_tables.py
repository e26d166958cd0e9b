#!/usr/bin/env python3
"""Writes the pattern tables of the swing styles.

usage: make_tables.py [OUTPUT_DIR]   (default: src/styles/data/tables)
       make_tables.py --check SCRATCH_DIR   (writes there, compares with the
                                             committed tables, prints a diff)

One file per style class, rows `table<TAB>key<TAB>provenance<TAB>text`:
"quoted" for the texts the style must hold verbatim (quoted.py), "authored"
for the rest, written by the rules in comping.py (piano), walking.py and
figures.py (bass), grooves.py (drums) and the style modules. Deterministic:
same sources, same bytes. Run it after changing a rule and commit the tables;
a test writes them into a scratch folder and compares.
"""

import difflib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import quoted as Q  # noqa: E402
from comping import swing_comping_rows  # noqa: E402
from medium_bass import medium_lines  # noqa: E402
from medium_drums import medium_swing_grooves, medium_up_swing_grooves, MU_BUSIEST  # noqa: E402
import slow_and_two_four as S  # noqa: E402
import up_tempo as U  # noqa: E402
import ballads as BL  # noqa: E402
import trio_bass as TB  # noqa: E402
import trio_comping as TC  # noqa: E402
import trio_drums as TD  # noqa: E402
import up2 as U2  # noqa: E402

sys.path.append(os.path.join(HERE, ".."))
import bass_rule  # noqa: E402
import comping_touch  # noqa: E402

HEADER = "# Written by tools/styles/swing/make_tables.py; table, key, provenance, text.\n"

SWING_SET = [
    ("7b9", "7b9b13"), ("7sus", "9sus 13sus"), ("dom7", "7 9 13"), ("dom7#11", "7#11 9#11 13#11"),
    ("dom7#5", "7#5 9#5"), ("dom7alt", "7#9#5 7#9#11 7b9#11 7b9#9 7alt"), ("h7", "h9"),
    ("maj6", "6 69"), ("maj7", "^7 ^9 ^13"), ("maj7#11", "^7#11 ^9#11"), ("min6", "-6 -69"),
    ("min7", "-7 -9 -11"), ("minmaj7", "-^7 -^9"), ("o7", "o"),
]


def place(rows, table_quotes, table):
    """Puts quoted texts at their positions, checks what the rules made
    there, and marks provenance. rows: (key, text) or (key, text, prov)."""
    out, index = [], {}
    quotes = {(k, i): t for k, i, t in table_quotes}
    quoted_texts = {}
    for k, _, t in table_quotes:
        quoted_texts.setdefault(k, set()).add(t)
    for row in rows:
        key, text = row[0], row[1]
        prov = row[2] if len(row) > 2 else "authored"
        i = index.get(key, 0)
        index[key] = i + 1
        fixed = quotes.get((key, i))
        if fixed is not None:
            text, prov = fixed, "quoted"
        elif text in quoted_texts.get(key, ()):
            prov = "quoted"
        out.append((table, key, prov, text))
    return out


def anywhere(rows):
    out = []
    for table, key, prov, text in rows:
        code_one = table == "lines" and key.startswith("1") \
            and not key.startswith(("151", "152")) and not key.endswith("n")
        if (code_one and text == Q.ROOT_1) or (key == "0" and text == Q.FINAL_3840) \
                or (key in ("2n", "4n") and text in (Q.SILENT_2, Q.SILENT_4)):
            prov = "quoted"
        out.append((table, key, prov, text))
    return out


def groups_rows():
    return [("groups", g, "quoted", qs) for g, qs in SWING_SET]


def medium_swing(copies=True):
    rows = place(swing_comping_rows(), Q.SWING_COMPING, "rhythms")
    rows += groups_rows()
    lines = place(medium_lines("MS", {}), Q.MS_LINES, "lines")
    lines = [(t, k, "quoted" if k.startswith("3") and x == Q.MS_TWO_FEEL else p, x)
             for t, k, p, x in lines]
    # Double Time Swing chooses from the lines before they are doubled.
    rows += U.medium_swing_copies(lines) if copies else lines
    rows += place(medium_swing_grooves(), [("44middle", 0, Q.PLAIN_4_4),
                                           ("24middle", 0, Q.PLAIN_2_4)], "grooves")
    return anywhere(rows)


def mu_lines():
    return place(medium_lines("MU", {}), Q.MU_LINES + [("151dom7", 0, Q.ROOT_151)], "lines")


def mu_grooves():
    return place(medium_up_swing_grooves(), [("44middle", 0, Q.PLAIN_4_4), ("24middle", 0, Q.PLAIN_2_4),
                                             ("44middle", 27, MU_BUSIEST)], "grooves")


def swing_comping():
    return place(swing_comping_rows(), Q.SWING_COMPING, "rhythms")


def medium_up_swing():
    return anywhere(swing_comping() + groups_rows() + mu_lines() + mu_grooves())


def slow_swing():
    lines = [(k, x, p) for _, k, p, x in mu_lines()]
    lines = place(S.slow_lines(lines), [], "lines")
    grooves = place(S.slow_swing_grooves(), [("44middle", 0, Q.SLOW_PLAIN_4_4)], "grooves")
    return anywhere(swing_comping() + groups_rows() + lines + grooves)


def swing_two_four():
    lines = mu_lines() + place(S.two_four_pre_lines(), Q.TWO_FOUR_LINES, "lines")
    plain = [r for r in mu_grooves() if r[1] != "44first"]
    first = [("grooves", "44first", "quoted", Q.PLAIN_4_4)]
    pre = place(S.two_four_pre_grooves(), [(k, 0, Q.TWO_FOUR_TIME)
                                           for k in ("p24first", "p24middle", "p24last")],
                "grooves")
    grooves = plain + first + pre
    return anywhere(swing_comping() + groups_rows() + lines + grooves)


def up_tempo(style):
    def build():
        comp = place(U.up_comping_rows(style), Q.UP_COMP + ([("1n", 0, Q.COMP_1N)]
                                                            if style == "DT" else []), "rhythms")
        ms = [(k, x, p) for _, k, p, x in medium_swing(copies=False) if _ == "lines"]
        lines = place(U.up_lines(ms), [("4n", 0, Q.SILENT_4)], "lines")
        grooves = place(U.up_grooves(), [("44middle", 0, Q.UP_BASIC_4_4),
                                         ("24first", 0, Q.UP_OPENING_2_4)], "grooves")
        return anywhere(comp + groups_rows() + lines + grooves)
    return build


def marked(rows, table, quotes):
    """Rows (key, text) with provenance from a text -> keys list."""
    return [(table, k, "quoted" if k in quotes.get(t, ()) else "authored", t) for k, t in rows]


def root_groups():
    return [("groups", g, "quoted", qs) for g, qs in Q.ROOT_SET]


def ballad_swing():
    rows = marked(BL.ballad_swing_rhythms(), "rhythms", Q.BALLAD_QUOTES) + root_groups()
    rows += marked(BL.ballad_swing_lines(), "lines", Q.BALLAD_QUOTES)
    return rows + marked(BL.ballad_swing_grooves(), "grooves", {})


def ballad_double_time_feel():
    rows = marked(BL.double_time_feel_rhythms(), "rhythms", Q.BALLAD_QUOTES) + root_groups()
    rows += marked(BL.double_time_feel_lines(), "lines", Q.BALLAD_QUOTES)
    return rows + marked(BL.double_time_feel_grooves(), "grooves", {})


def guitar_trio():
    rows = place(TC.trio_rows(), [("1n", 0, Q.COMP_1N), ("2n", 0, Q.COMP_2N)], "rhythms")
    rows += trio_set()
    trio_lines = TB.trio_lines()
    trio_lines = TB.with_copies(trio_lines, set(TB.up_tempo_2_lines(trio_lines)))
    rows += marked(trio_lines, "lines", TRIO_LINE_QUOTES)
    rows += suspect(place(TD.trio_grooves(), [("44middle", 0, Q.TRIO_44)], "grooves"))
    return anywhere(rows)


def suspect(rows):
    """The trio's quoted groove strikes each drum again before letting the
    previous stroke go at the same tick, which cuts the new stroke on most
    synthesizers; it stays as quoted and is marked."""
    return [(t, k, "quoted-suspect" if x == Q.TRIO_44 else p, x) for t, k, p, x in rows]


def trio_set():
    return [("groups", g, "quoted", qs) for g, qs in Q.TRAD_SET]


TRIO_LINE_QUOTES = {TB.CLIMB: ["4maj7"], TB.STEP_DOWN: ["4maj7"], TB.TWO_VOICE: ["4maj7", "4maj7#11"],
                    TB.SKIP_DOWN: ["3dom7"], Q.FINAL_3840: ["0"], Q.SILENT_4: ["4n"],
                    TB.LOW_DOWN: ["4dom7", "4dom7#11", "4dom13", "4dom7alt", "4min7", "47sus"]}


def up_two(style):
    def build():
        comp = place(U2.up2_comping(style), Q.UP_COMP[4:] + [("1n", 0, Q.COMP_1N),
                                                             ("2n", 0, Q.COMP_2N)], "rhythms")
        trio_lines = TB.trio_lines()
        up_2 = TB.up_tempo_2_lines(trio_lines)
        lines = up_2 if style == "UT2" else TB.with_copies(trio_lines, set(up_2))
        trio = TD.trio_grooves()
        plain = trio if style == "UT2" else U2.medium_up_2_grooves(trio)
        plain = [(k, Q.TRIO_44 if (k, i) == ("44middle", 0) else t)
                 for i, (k, t) in enumerate_keys(plain)]
        grooves = suspect(marked(plain + U2.head_grooves(trio, style), "grooves",
                                 {Q.TRIO_44: ["44middle"]}))
        return anywhere(comp + trio_set() + marked(lines, "lines", TRIO_LINE_QUOTES) + grooves)
    return build


def enumerate_keys(rows):
    seen = {}
    for k, t in rows:
        i = seen.get(k, 0)
        seen[k] = i + 1
        yield i, (k, t)


STYLES = {
    "JazzMediumSwing": medium_swing,
    "JazzMediumUpSwing": medium_up_swing,
    "JazzSlowSwing": slow_swing,
    "JazzSwingTwoFour": swing_two_four,
    "JazzDoubleTimeSwing": up_tempo("DT"),
    "JazzUpTempoSwing": up_tempo("UT"),
    "JazzBalladSwing": ballad_swing,
    "JazzBalladDoubleTimeFeel": ballad_double_time_feel,
    "JazzGuitarTrio": guitar_trio,
    "JazzUpTempoSwing2": up_two("UT2"),
    "JazzMediumUpSwing2": up_two("MU2"),
}


def write(out_dir, name, rows):
    with open(os.path.join(out_dir, name + ".tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER)
        for row in comping_touch.touch_rows(name, bass_rule.mend_rows(rows)):
            f.write("\t".join(row) + "\n")


TABLES = os.path.join(HERE, "..", "..", "..", "src", "styles", "data", "tables")


def check(scratch):
    os.makedirs(scratch, exist_ok=True)
    failed = False
    for name, build in STYLES.items():
        write(scratch, name, build())
        with open(os.path.join(scratch, name + ".tsv"), encoding="utf-8") as f:
            fresh = f.readlines()
        with open(os.path.join(TABLES, name + ".tsv"), encoding="utf-8") as f:
            committed = f.readlines()
        if fresh != committed:
            failed = True
            sys.stdout.writelines(difflib.unified_diff(committed, fresh, "committed/" + name,
                                                       "tool/" + name, n=1))
    if failed:
        print("tables differ from the tool's output: run tools/styles/swing/make_tables.py")
    return 1 if failed else 0


def main(argv):
    if len(argv) > 2 and argv[1] == "--check":
        return check(argv[2])
    out_dir = argv[1] if len(argv) > 1 else TABLES
    for name, build in STYLES.items():
        write(out_dir, name, build())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
