"""Argentina and Brazil: Tango, Bossa Acoustic, Bossa Electric and Samba.

Harmony: every stroke strikes the whole voicing (m1-m5, or the second voicing
q1-q5) at 0x6E unless a softer accent is named; a stroke is start/length in the
entry's own time; in the Bossa and Samba styles the strokes at 0x6E then take the
comping touch of tools/styles/dynamics.py (anticipations and "ands" strongest,
2 and 4 over 1 and 3, held chords lighter, inner voices under the outer ones,
alternatives apart; the guitar's inner voices are m2 and m3), quoted rows as given; and a silent filler (m1 at velocity 1) takes an entry that
ends early to its end. Tango plays on the beat with short 120-tick marcato
strokes and the 3-3-2 of the tango; the Brazil harmonies lead by an eighth
(tick 240 of an entry is the chord's first beat), so their figures anticipate
the beat on the "ands" (the bossa and samba partido-alto accents).

Bass: Tango's figure is the root for an eighth on 1 and the fifth (or octave)
from the "and" of 2; the Brazil lines are the bossa cell, a dotted quarter and
an eighth, root then fifth. The fifth follows the group (root5 a perfect,
root#5 an augmented, rootb5 a diminished fifth; "root" keeps to the root and
its octaves). One-beat, split-beat and final chords hold the low root.

Drums: Tango on acoustic bass drum and snare under a ride (hi-hat and side
stick in the "p" set); bossa on maracas (and ride) eighths with the side-stick
bossa clave and the surdo-like kick on 1, the "and" of 2, 3 and the "and" of 4;
samba on ride (hi-hat in the "p" set) eighths with a two-bar snare figure.
The other meters play the beginning of the 4/4 figure cut at their bar line;
"first" bars add the crash, "last" bars are B figures (with a tom fill in
Bossa Electric).
"""
from midi_text import CODES, E, Q, Table, code_ticks, cut, drums, silent, strokes, text

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from dynamics import apply_to_rows, comping_touch  # noqa: E402

METERS = ["24", "34", "44", "38", "58", "78"]


def bar_ticks(meter):
    return int(meter[0]) * (E if meter.endswith("8") else Q)


# ---------------------------------------------------------------- bass lines

FIFTHS = {"root5": ("R1F", "R2B"), "root#5": ("R20", "R2C"), "rootb5": ("R1E", "R2A")}
GROUPS = ["root", "root#5", "root5", "rootb5"]


def line(notes, length):
    return text([(s, d, n, v) for s, d, n, v in notes], length, 2, "24")


def held_low_root(length):
    return line([(0, length, "R18", 0x64)], length)


def split_lines(t):
    """Keys every table shares: held low root, silent no-chord entries."""
    t.quoted("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for code, length in [("1", Q), ("151", 720), ("152", 720)]:
        for group in GROUPS:
            t.add("lines", code + group, held_low_root(length))
    for code in CODES:
        t.add("lines", code + "n", silent(code_ticks(code), 2, "24"))


def brazil_lines(t):
    split_lines(t)
    for group in GROUPS:
        low, up = FIFTHS.get(group, ("R24", "R24"))
        cell = lambda a, b, at=0, v=0x64: [(at, 720, a, v), (at + 720, 240, b, v)]
        t.add("lines", "2" + group, [line(cell("R18", "R18"), 960), line(cell("R24", "R24"), 960)])
        three = [(0, 720, "R18", 0x64), (720, 240, low, 0x65), (960, 480, low, 0x65)]
        t.add("lines", "3" + group, line(three, 1440))
        if group == "root":
            t.add("lines", "4root", line(cell("R18", "R24") + cell("R24", "R24", 960), 1920))
            continue
        t.add("lines", "4" + group, [
            line(cell("R18", "R18") + cell(low, low, 960), 1920),
            line(cell("R24", low) + cell(low, low, 960), 1920),
            line(cell("R24", up) + cell(up, up, 960), 1920),
        ])


def tango_lines(t):
    split_lines(t)
    for group in GROUPS:
        fifth = FIFTHS.get(group, (None, "R30"))[1]
        two = line([(0, 480, "R24", 0x64), (480, 480, "24", 0x00)], 960)
        t.add("lines", "2" + group, [two] * 3)
        t.add("lines", "2" + group, "00 91 R24 64 81 70 81 R24 00 81 70 91 R24 64 81 70 81 R24 00 "
                                   "00 91 24 02 81 70 81 24 00")
        figure = lambda a, b, length: line([(0, 240, a, 0x64), (720, length - 720, b, 0x64)], length)
        if group == "root":
            t.add("lines", "3root", [figure("R24", "R30", 1440), figure("R18", "R24", 1440)])
            t.add("lines", "4root", [figure("R24", "R30", 1920), figure("R18", "R24", 1920)])
            continue
        t.add("lines", "3" + group, [figure("R24", fifth, 1440)] * 2 + [figure("R18", "R24", 1440)])
        t.add("lines", "4" + group, [figure("R24", fifth, 1920)] * 3 +
              [figure("R24", "R30", 1920), figure("R18", "R24", 1920)])


# ---------------------------------------------------------------- harmony

SHORT = 120


def no_chord_rhythms(t, keys):
    for key, length in keys:
        t.add("rhythms", key, silent(length, 1, "32"))
    t.quoted("rhythms", "0n", "00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 "
                              "m2 00 00 m3 00 00 m4 00 00 m5 00")


def tango_rhythms(t):
    s = lambda at, v=0x6E: (at, SHORT, v)
    four_a = [[s(0), s(720), (1440, 480, 0x64)]] * 3 + [[(0, 1440, 0x64), (1440, 480, 0x64)]] * 2
    marcato = [s(0), s(480), s(960), (1440, 480, 0x64)]
    four_b = ([[s(240), s(960), (1440, 480, 0x64)]] * 3 +
              [[(240, 720, 0x64), s(960), (1440, 480, 0x64)]] * 2)
    two = [[(0, 960)], [s(0), (720, 240, 0x64)], [s(0), ("f", 720)], [s(240), ("f", 720)],
           [s(0), s(480), ("f", 840)], [(240, 720)]]
    rows = [
        ("0A", [[(0, 3840)]], 3840), ("0B", [[(0, 3840)]], 3840),
        ("151", [[(0, 720)], [s(0), ("f", 480)]], 720), ("152", [[(0, 720)], [s(0), ("f", 480)]], 720),
        ("1A", [[(240, 240)]], 480), ("1B", [[(240, 240)]], 480),
        ("2A", two, 960), ("2B", two, 960),
        ("3A", [[s(0), (720, 720, 0x64)]], 1440), ("3B", [[s(240), (960, 480, 0x64)]], 1440),
        ("4A", four_a + [marcato], 1920), ("4B", four_b + [marcato], 1920),
    ]
    for key, figures, length in rows:
        for figure in figures:
            t.add("rhythms", key, strokes(figure, length))
    no_chord_rhythms(t, [("1n", 480), ("2n", 960), ("3n", 1440), ("4n", 1920), ("151n", 720),
                         ("152n", 720)])


LEAD_LENGTH = {"0": 4080, "1": 480, "2": 960, "3": 1440, "4": 1920, "151": 960, "152": 480}

BOSSA_ACOUSTIC = {
    "0": [[(240, 3840)]],
    "1": [[(240, 240)]],
    "151": [[(240, 720)]],
    "152": [[(0, 480)]],
    "2": [[(240, 480), (720, 240)], [(240, 240), (720, 240)], [(240, 240), (480, 480)],
          [(0, 720), (720, 240)]],
    "3": [[(240, 480), (720, 720)], [(240, 240), (720, 720)], [(240, 240), (480, 240), (960, 480)],
          [(240, 720), (960, 480)]],
    "4": [[(240, 480), (720, 480), (1440, 480)], [(240, 240), (720, 480), (1440, 480)],
          [(0, 720), (720, 240), (1440, 480)], [(0, 720), (960, 480), (1680, 240)],
          [(240, 240), (960, 240), (1200, 240, 0x50), (1440, 480)],
          [(240, 240), (480, 480), (960, 480), (1440, 480)]],
}

BOSSA_ELECTRIC = {
    "152": BOSSA_ACOUSTIC["152"] + [[(0, 240), (240, 240)]],
    "2": [[(240, 240), (720, 240)], [(0, 960)], [(240, 240), (480, 480)],
          [(0, 240), (480, 240), (720, 240)], [(240, 720)], [(480, 480)]],
    "3": [[(240, 240), (720, 240), (960, 480)], [(240, 240), (480, 240), (960, 480)],
          [(240, 720), ("q", 960, 480)], [(0, 240), (480, 240), (720, 240), (1200, 240)]],
    "4": [[(240, 240), (720, 240), (1440, 480)], [(0, 960), (960, 240), (1440, 480)],
          [(240, 720), ("q", 960, 960)], [(0, 1920)], [(0, 960), ("q", 960, 960)], [(240, 1680)],
          [(240, 1200), ("q", 1440, 480)]],
}


def lead_no_chords(t, prefix=""):
    keys = [(prefix + c + "n", LEAD_LENGTH[c]) for c in ["1", "2", "3", "4", "151", "152"]]
    for key, length in keys:
        t.add("rhythms", key, silent(length, 1, "32"))


def add_figures(t, key, code, figures):
    for figure in figures:
        t.add("rhythms", key, strokes(figure, LEAD_LENGTH[code]))


def bossa_rhythms(t, table):
    for code in ["0", "1", "151", "152", "2", "3", "4"]:
        add_figures(t, code, code, table.get(code, BOSSA_ACOUSTIC[code]))
    lead_no_chords(t)
    t.quoted("rhythms", "0n", "00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 "
                              "m2 00 00 m3 00 00 m4 00 00 m5 00")


SAMBA_P4A = [[(240, 240), (720, 240), (1440, 480)]] * 3 + [[(240, 1200), ("q", 1440, 480)]] * 2 + \
    [[(240, 1680)]]
SAMBA_P3A = [[(240, 240), (720, 240), ("f", 1200)]] * 2 + [[(240, 1200)]]
SAMBA_P2A = [[(240, 240), (720, 240)]] + [[(240, 720)]] * 2
SAMBA = {
    "p4A": SAMBA_P4A,
    "p4B": [[(0, 960), (960, 240), (1440, 480)]] * 3 + [[(0, 960), ("q", 960, 960)]] * 2 +
           [[(0, 1920)]],
    "p3A": SAMBA_P3A,
    "p3B": [[(0, 960), ("q", 960, 480)]] * 2 + [[(0, 1440)]],
    "p2A": SAMBA_P2A,
    "p2B": [[(480, 480)]],
    "4A": [[(480, 720), (1200, 240), (1680, 240)]] * 3 + [[(480, 720), (1200, 240), ("f", 1680)]] * 2 +
          [[(480, 1440)]],
    "4B": SAMBA_P4A,
    "3A": [[(480, 720), (1200, 240)]] * 2 + [[(480, 960)]],
    "3B": SAMBA_P3A,
    "2A": [[(480, 480)]],
    "2B": SAMBA_P2A,
}


def samba_rhythms(t):
    for key in ["0A", "0B"]:
        add_figures(t, key, "0", BOSSA_ACOUSTIC["0"])
    for prefix in ["", "p"]:
        for letter in "AB":
            add_figures(t, prefix + "1" + letter, "1", BOSSA_ACOUSTIC["1"])
        for code in ["151", "152"]:
            add_figures(t, prefix + code, code, BOSSA_ACOUSTIC[code])
        for code in ["2", "3", "4"]:
            for letter in "AB":
                add_figures(t, prefix + code + letter, code, SAMBA[prefix + code + letter])
        lead_no_chords(t, prefix)
    t.quoted("rhythms", "0n", "00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 "
                              "m2 00 00 m3 00 00 m4 00 00 m5 00")


# ---------------------------------------------------------------- drums

def grooves_by_cut(t, figure, prefix=""):
    """figure(kind, alternative) -> 4/4 hits; other meters cut it at their bar line."""
    for meter in METERS:
        length = bar_ticks(meter)
        for kind in ["first", "last", "middleA", "middleB"]:
            for hits in figure(kind, meter):
                t.add("grooves", prefix + meter + kind, drums(cut(hits, length), length))


def tango_figure(pre):
    ride, snare, crash = ("2A", "25", "2E") if pre else ("33", "26", "31")
    soft = (0x3C, 0x28, 0x1E) if pre else (0x50, 0x3C, 0x28)
    a_ride = [(0, 480, soft[0]), (480, 240, soft[1]), (720, 480, soft[0]), (1200, 240, soft[1]),
              (1440, 240, soft[0]), (1680, 240, soft[2])]
    b_ride = [(e * E, E, (soft[0], soft[2], soft[1], soft[2])[e % 4]) for e in range(6)] + \
        [(1440, 480, soft[1])]
    a_hits = [([0, 1440], [720]), ([0, 720, 1200], [1440]), ([0, 720, 1440], [1200])]
    b_hits = [([240, 1440], [960]), ([720, 1440], [240, 960]), ([240, 720], [960, 1440])]

    def bar(ride_strokes, kicks, snares, first=False):
        hits = [(s, d, ride, v) for s, d, v in ride_strokes]
        if first:
            hits = [(0, 480, crash, 0x3C)] + hits[1:]
        hits += [(k, E, "23", 0x5A) for k in kicks] + [(s, E, snare, 0x54) for s in snares]
        return hits

    def figure(kind, meter):
        alternatives = 3 if kind.startswith("middle") and meter in ("34", "44") else 1
        if kind in ("first", "middleA"):
            return [bar(a_ride, *a_hits[i], first=kind == "first") for i in range(alternatives)]
        return [bar(b_ride, *b_hits[i]) for i in range(alternatives)]
    return figure


def clave(kind):
    return [0, 720, 1440] if kind in ("first", "middleA") else [480, 1200]


def bossa_acoustic_figure(kind, meter):
    waltz = meter == "34"
    vels = [0x2E, 0x43, 0x3C, 0x37, 0x43, 0x3C] if waltz else [0x34, 0x49, 0x42, 0x3D]
    sticks = ([0, 720, 1200] if kind in ("first", "middleA") else [480, 960]) if waltz else clave(kind)
    hits = [(e * E, E, "46", vels[e % len(vels)]) for e in range(8)]
    hits += [(s, E, "25", 0x50) for s in sticks]
    return [hits]


KICKS = [(0, 0x65), (720, 0x6F), (960, 0x7A), (1680, 0x52)]


def bossa_electric_figure(kind, meter):
    ride_v, mar_v = [0x2E, 0x43, 0x3C, 0x37], [0x34, 0x49, 0x42, 0x3D]
    base = []
    for e in range(8):
        base += [(e * E, E, "33", ride_v[e % 4]), (e * E, E, "46", mar_v[e % 4])]
    base += [(480, E, "2C", 0x2B), (1440, E, "2C", 0x2B)] + [(s, E, "24", v) for s, v in KICKS]
    stick = [(s, E, "25", 0x5A if s == 1440 else 0x54) for s in clave(kind)]
    hits = base + stick
    if kind == "first":
        return [hits + [(0, bar_ticks(meter), "31", 0x40)]]
    if kind != "last":
        return [hits]
    length = bar_ticks(meter)
    fills = [[(length - 480, "2D", 0x5E), (length - 240, "2B", 0x64)],
             [(length - 720, "2D", 0x5E), (length - 480, "2D", 0x5E), (length - 240, "2B", 0x64)]]
    out = []
    for fill in fills[:2 if meter in ("44", "38", "58", "78") else 1]:
        cut_hits = [h for h in cut(hits, length) if h[0] < fill[0][0] or h[2] in ("33", "46")]
        out.append(cut_hits + [(s, E, n, v) for s, n, v in fill])
    return out


def samba_figure(pre):
    def figure(kind, meter):
        timek, vels = ("2A", [0x28, 0x1E, 0x1E, 0x28]) if pre else ("33", [0x3C, 0x32, 0x32, 0x3C])
        hits = [(e * E, E, timek, vels[e % 4]) for e in range(8)]
        hits += [(480, E, "2C", 0x3C), (1440, E, "2C", 0x3C)] + [(s, E, "24", v) for s, v in KICKS]
        a = kind in ("first", "middleA")
        if pre:
            snares = [(0, 0x50), (480, 0x5A), (1200, 0x50), (1680, 0x5A)] if a else \
                [(720, 0x5A), (1200, 0x50)]
        else:
            snares = [(240, 0x64), (960, 0x50), (1440, 0x50)] if a else \
                [(0, 0x50), (480, 0x64), (1200, 0x50), (1680, 0x50)]
        hits += [(s, E, "26", v) for s, v in snares]
        if kind == "first":
            if not pre:
                hits = [h for h in hits if not (h[0] == 0 and h[2] == "33")]
            hits.append((0, bar_ticks(meter), "31", 0x37))
        return [hits]
    return figure


def cut_first(figure):
    """"first" crashes ring through their own bar whatever its meter."""
    def wrapped(kind, meter):
        return [[(s, bar_ticks(meter) if n in ("31",) and d > 480 else d, n, v) for s, d, n, v in h]
                for h in figure(kind, meter)]
    return wrapped


# ---------------------------------------------------------------- styles

# Entries the style descriptions give word for word, by alternative.
SHARED_QUOTES = {("lines", "0"): [0], ("lines", "1root5"): [0], ("lines", "151root5"): [0],
                 ("lines", "152root5"): [0], ("rhythms", "0n"): [0]}
BRAZIL_QUOTES = {**SHARED_QUOTES, **{("lines", "4root5"): [0, 2], ("lines", "3root5"): [0],
                                       ("lines", "2root5"): [1]}}
BOSSA_QUOTES = {**BRAZIL_QUOTES, **{("rhythms", "4"): [0], ("rhythms", "151"): [0],
                                      ("rhythms", "152"): [0], ("rhythms", "0"): [0]}}


def touch(t, inner=("2", "3", "4")):
    """The Brazil harmonies lead by an eighth: an entry's tick 240 is its chord's beat."""
    t.rows = apply_to_rows(t.rows, "rhythms", comping_touch(240, inner, plain=0x6E))


def tango(groups):
    t = Table()
    tango_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    tango_lines(t)
    for pre in [False, True]:
        grooves_by_cut(t, tango_figure(pre), "p" if pre else "")
    t.quote({**SHARED_QUOTES, **{
        ("lines", "4root5"): [0, 1, 2, 3], ("lines", "2root5"): [3], ("rhythms", "4A"): [0],
        ("rhythms", "151"): [1], ("rhythms", "1A"): [0], ("grooves", "44middleA"): [0],
        ("grooves", "p44middleA"): [0]}})
    return t


def bossa_acoustic(groups):
    t = Table()
    bossa_rhythms(t, {})
    groups.add_groups(t, groups.FOUR_GROUP)
    brazil_lines(t)
    grooves_by_cut(t, bossa_acoustic_figure)
    t.quote({**BOSSA_QUOTES, **{("grooves", "44middleA"): [0], ("grooves", "44middleB"): [0]}})
    touch(t, ("2", "3"))
    return t


def bossa_electric(groups):
    t = Table()
    bossa_rhythms(t, BOSSA_ELECTRIC)
    groups.add_groups(t, groups.FOUR_GROUP)
    brazil_lines(t)
    grooves_by_cut(t, cut_first(bossa_electric_figure))
    marks = {**BOSSA_QUOTES, **{("rhythms", "3"): [2], ("rhythms", "4"): [0, 4],
                                  ("grooves", "44middleA"): [0]}}
    t.quote(marks)
    touch(t)
    return t


def samba(groups):
    t = Table()
    samba_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    brazil_lines(t)
    for pre in [False, True]:
        grooves_by_cut(t, cut_first(samba_figure(pre)), "p" if pre else "")
    t.quote({**BRAZIL_QUOTES, **{("rhythms", "p3B"): [0], ("rhythms", "4A"): [0],
                                   ("grooves", "44middleA"): [0], ("grooves", "p44middleA"): [0]}})
    touch(t)
    return t
