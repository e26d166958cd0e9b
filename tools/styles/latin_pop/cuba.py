"""Cuba: Bolero, Cha Cha Cha, Son Montuno 2-3 and 3-2.

Harmony (velocity 0x6E, voicing notes m1-m5): Bolero on the beat, sustained
chords and three-note shapes rising (A bars) and falling (B bars); Cha Cha Cha
an eighth ahead, a guajeo in eighths alternating the lower pair (m1 m2) with
the upper three (m3-m5) in the middle choruses and fewer, full strokes in the
intro, first and last choruses; Son Montuno an eighth ahead, the montuno's
outer pair (m1 m5) against the inner three (m2-m4), with A and B figures
following the clave (the 3-2 table exchanges them).

Bass: Bolero on the beat, root on 1, fifth on the "and" of 2, octave on 3 and
fifth on 4; Cha Cha Cha and Son Montuno a beat ahead (tumbao: the root struck
on the last beat before the chord and held across the bar line, the fifth on
beat 3). The fifth follows the group; "root" lines play the root or octave.

Drums: hand percussion per style (bongo, congas, maracas, guiros, cabasa,
timbales, cowbell) with the claves on the two side in A bars and the three
side in B bars (reversed in 3-2); other meters play the 4/4 figure cut at
their bar line.
"""
from midi_text import CODES, E, Q, Table, code_ticks, cut, drums, silent, text

GROUPS = ["root", "root#5", "root5", "rootb5"]
FIFTHS = {"root": ("R24", "R24"), "root5": ("R1F", "R2B"), "root#5": ("R20", "R2C"),
          "rootb5": ("R1E", "R2A")}
METERS = ["24", "34", "44", "38", "58", "78"]
STOP = "00 99 24 40 00 31 20 00 39 20 81 75 89 24 00 9E 0B 31 00 00 39 00"


def bar_ticks(meter):
    return int(meter[0]) * (E if meter.endswith("8") else Q)


def seq(items, length):
    """Bass notes one after another: (note, ticks) or (None, ticks) for a rest."""
    notes, at = [], 0
    for note, d in items:
        if note:
            notes.append((at, d, note, 0x64))
        at += d
    return text(notes, length, 2, "24")


def no_chord_lines(t, counts):
    for code in CODES:
        t.add("lines", code + "n", [silent(code_ticks(code), 2, "24")] * counts)


# ---------------------------------------------------------------- bass

def bolero_lines(t):
    t.quoted("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for code in ["1", "151", "152"]:
        for group in GROUPS:
            t.add("lines", code + group, [seq([("R18", code_ticks(code))], code_ticks(code))] *
                  (2 if code == "1" else 1))
    for group in GROUPS:
        f = FIFTHS[group][1]
        figure = [("R24", 480), (None, 240), (f, 240), ("R30", 480), (f, 480)]
        t.add("lines", "2" + group, [seq(figure[:3], 960)] * 2 +
              [seq([("R30", 480), (f, 480)], 960)])
        t.add("lines", "3" + group, [seq(figure[:4], 1440)] * 2)
        t.add("lines", "4" + group, [seq(figure, 1920)] * 2)
    t.add("lines", "1n", [silent(480, 2, "24")] * 2)
    for code in ["2", "3", "4", "151", "152"]:
        t.add("lines", code + "n", silent(code_ticks(code), 2, "24"))


def leading_split_lines(t, zero):
    t.quoted("lines", "0", zero)
    for group in GROUPS:
        t.add("lines", "1" + group, [seq([(None, 240), ("R24", 240)], 480)] * 2)
        for code in ["151", "152"]:
            t.add("lines", code + group, [seq([(None, 480), ("R24", 240)], 720)] * 2)


def cha_lines(t):
    leading_split_lines(t, "83 60 91 R18 64 9E 00 81 R18 00")
    for group in GROUPS:
        low, up = FIFTHS[group]
        for code, rest in [("2", 480), ("3", 960)]:
            alts = [seq([(None, 240), (f, 240), ("R24", rest)], code_ticks(code)) for f in (up, low)]
            t.add("lines", code + group, alts)
        if group == "root":
            t.add("lines", "4root", [
                seq([("R30", 480), ("R24", 960), ("R30", 480)], 1920),
                seq([("R24", 1440), ("R30", 480)], 1920),
                seq([("R24", 1200), ("R24", 240), ("R30", 480)], 1920)])
            continue
        t.add("lines", "4" + group, [
            seq([(None, 480), ("R24", 960), (up, 480)], 1920),
            seq([("R24", 1440), (up, 480)], 1920),
            seq([("R24", 1200), ("R24", 240), (up, 480)], 1920)])
    no_chord_lines(t, 2)


def montuno_lines(t):
    leading_split_lines(t, "83 60 91 R18 64 9E 00 81 R18 00")
    for group in GROUPS:
        low, up = FIFTHS[group]
        t.add("lines", "2" + group, [seq([(None, 240), ("R24", 720)], 960)] * 2)
        if group == "root":
            t.add("lines", "3root", [seq([("R24", 480), ("R24", 720), ("R30", 240)], 1440)] * 2 + [
                seq([(None, 240), ("R24", 960), ("R30", 240)], 1440),
                seq([(None, 240), ("R24", 720), ("R30", 240), ("R30", 240)], 1440)])
            t.add("lines", "4root", [seq([("R24", 480), ("R24", 720), ("R30", 720)], 1920)] +
                  [seq([("R24", 1200), ("R30", 720)], 1920)] * 4 + [
                      seq([("R24", 1200), ("R30", 240), (None, 240), ("R30", 240)], 1920),
                      seq([("R24", 1200), ("R30", 240), ("R30", 480)], 1920)])
            continue
        three = [seq([(low, 480), ("R24", 720), (low, 240)], 1440)] * 2
        for f in (low, up):
            three.append(seq([(None, 240), ("R24", 960), (f, 240)], 1440))
        three = three[:2] + [three[2], three[3]]
        for f in (low, up):
            three.append(seq([(None, 240), ("R24", 720), (f, 240), (f, 240)], 1440))
        t.add("lines", "3" + group, three)
        four = [seq([(low, 480), ("R24", 720), (low, 720)], 1920)]
        four += [seq([("R24", 1200), (up, 720)], 1920)] * 2
        four += [seq([("R24", 1200), (low, 720)], 1920)] * 2
        for f in (up, low):
            four.append(seq([("R24", 1200), (f, 240), (None, 240), (f, 240)], 1920))
        for f in (up, low):
            four.append(seq([("R24", 1200), (f, 240), (f, 480)], 1920))
        t.add("lines", "4" + group, four)
    no_chord_lines(t, 2)


# ---------------------------------------------------------------- harmony

VOICES = {"all": ["m1", "m2", "m3", "m4", "m5"], "L": ["m1", "m2"], "U": ["m3", "m4", "m5"],
          "lo4": ["m1", "m2", "m3", "m4"], "up4": ["m2", "m3", "m4", "m5"],
          "O": ["m1", "m5"], "I": ["m2", "m3", "m4"], "r": ["m1", "m2", "m3"],
          "c": ["m2", "m3", "m4"], "t": ["m3", "m4", "m5"], "m2": ["m2"], "m34": ["m3", "m4"]}


def chain(items, length):
    """Chord shapes one after another: (shape, ticks), (None, ticks) a rest,
    ("f", ticks) the silent filler m1 at velocity 1; "S" is m2 for an eighth
    followed by m3 and m4 together for an eighth."""
    notes, at = [], 0
    for shape, d in items:
        if shape == "S":
            notes += [(at, E, "m2", 0x6E)] + [(at + E, E, v, 0x6E) for v in ("m3", "m4")]
        elif shape == "f":
            notes.append((at, d, "m1", 0x01))
        elif shape:
            notes += [(at, d, v, 0x6E) for v in VOICES[shape]]
        at += d if shape != "S" else 2 * E
    return text(notes, length, 1, filler=None, running=True)


ZERO_N = ("00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 m2 00 00 m3 00 00 m4 "
          "00 00 m5 00")


def harmony_no_chords(t, lengths):
    for code in CODES:
        t.add("rhythms", code + "n", silent(lengths.get(code, code_ticks(code)), 1, "32"))
    t.quoted("rhythms", "0n", ZERO_N)


def bolero_rhythms(t):
    for key in ["0A", "0B"]:
        t.add("rhythms", key, chain([("all", 3840)], 3840))
    for key in ["1A", "1B"]:
        t.add("rhythms", key, chain([("all", 480)], 480))
    for key in ["151", "152"]:
        t.add("rhythms", key, chain([("all", 720)], 720))
    hold, turn = chain([("all", 960)], 960), chain([("up4", 480), ("lo4", 480)], 960)
    t.add("rhythms", "2A", [hold] * 3 + [turn])
    t.add("rhythms", "2B", [turn] + [hold] * 3)
    t.add("rhythms", "3A", chain([("lo4", 720), ("up4", 720)], 1440))
    t.add("rhythms", "3B", chain([("up4", 480), ("lo4", 960)], 1440))
    t.add("rhythms", "4A", chain([("r", 720), ("c", 720), ("t", 480)], 1920))
    t.add("rhythms", "4B", chain([("t", 960), ("c", 480), ("r", 480)], 1920))
    harmony_no_chords(t, {})


CHA_LENGTHS = {"151": 960, "152": 480}


def cha_rhythms(t):
    for key in ["0A", "0B"]:
        t.add("rhythms", key, chain([(None, 240), ("all", 3840)], 4080))
    for prefix in ["", "p"]:
        for key in ["1A", "1B"]:
            t.add("rhythms", prefix + key, chain([(None, 240), ("all", 240)], 480))
        t.add("rhythms", prefix + "151", chain([(None, 240), ("all", 720)], 960))
        t.add("rhythms", prefix + "152", chain([("all", 480)], 480))
    e = lambda s: (s, E)
    lul = [e("L"), e("U"), e("L")]
    t.add("rhythms", "4A", chain(lul + [(None, E)] + lul + [("f", E)], 1920))
    t.add("rhythms", "4B", chain(lul + [(None, E)] + lul + [e("U")], 1920))
    t.add("rhythms", "3A", chain(lul + [(None, E), e("L"), e("U")], 1440))
    t.add("rhythms", "3B", [chain(lul + [(None, E), e("L"), e("U")], 1440)] * 3 +
          [chain([e("L"), e("U")] * 3, 1440)])
    t.add("rhythms", "2A", chain(lul + [("f", E)], 960))
    t.add("rhythms", "2B", [chain(lul + [("f", E)], 960), chain([e("L"), e("U")] * 2, 960)])
    p2 = [chain([(None, 240), e("all"), (None, 240), e("all")], 960),
          chain([(None, 480), ("all", 480)], 960)]
    t.add("rhythms", "p2A", p2)
    t.add("rhythms", "p2B", p2)
    t.add("rhythms", "p3A", chain([(None, 240), e("all"), (None, 240), e("all"), (None, 240),
                                   ("f", 240)], 1440))
    t.add("rhythms", "p3B", chain([e("all"), (None, 240), e("all"), (None, 480), e("all")], 1440))
    t.add("rhythms", "p4A", chain([(None, 240), e("all"), (None, 240), e("all"), (None, 480),
                                   e("all"), ("f", 240)], 1920))
    t.add("rhythms", "p4B", chain([e("all"), (None, 720), e("all"), (None, 240), ("all", 480)],
                                  1920))
    harmony_no_chords(t, CHA_LENGTHS)
    for code in CODES:
        length = CHA_LENGTHS.get(code, code_ticks(code))
        if code == "3":
            t.add("rhythms", "p3n", text([(0, 1440, v, 0x01) for v in VOICES["all"]], 1440, 1,
                                         running=True))
        else:
            t.add("rhythms", "p" + code + "n", silent(length, 1, "32"))


MONTUNO = {
    "2A": [[("O", E), ("O", Q), ("I", E)], [("O", Q), ("I", Q)], [("O", Q), ("I", Q)]],
    "2B": [[("O", Q), ("I", Q)], [("O", Q), ("S", Q)]],
    "3A": [[("O", E), ("O", Q), ("I", E), ("O", Q)], [("O", E), ("O", E), ("S", Q), ("O", Q)]],
    "3B": [[("I", Q), ("O", Q), ("I", Q)], [("S", Q), ("O", Q), ("S", Q)]],
    "4A": [[("O", E), ("O", Q), ("I", E), ("O", Q), ("I", Q)],
           [("O", E), ("O", E), ("S", Q), ("O", Q), ("I", Q)],
           [("O", E), ("O", Q), ("I", E), ("O", Q), ("S", Q)],
           [("O", E), ("O", E), ("S", Q), ("O", Q), ("S", Q)]],
    "4B": [[("O", Q), ("I", Q), ("O", Q), ("I", Q)],
           [("O", Q), ("I", Q), ("O", Q), ("I", E), ("O", E)],
           [("O", Q), ("S", Q), ("O", Q), ("I", Q)],
           [("O", Q), ("S", Q), ("O", Q), ("S", Q)]],
}


def montuno_rhythms(t, three_two):
    for key in ["0A", "0B"]:
        t.add("rhythms", key, chain([(None, 240), ("all", 3840)], 4080))
    for key in ["1A", "1B"]:
        t.add("rhythms", key, chain([(None, 240), ("all", 240)], 480))
    t.add("rhythms", "151", chain([("O", E), ("all", Q), ("I", E)], 960))
    t.add("rhythms", "152", chain([("all", Q)], 480))
    for code in ["2", "3", "4"]:
        for letter in "AB":
            source = code + ("B" if letter == "A" else "A") if three_two else code + letter
            t.add("rhythms", code + letter, [chain(f, code_ticks(code)) for f in MONTUNO[source]])
    harmony_no_chords(t, CHA_LENGTHS)


# ---------------------------------------------------------------- drums

def hit(beat, note, vel, d=E):
    return (int(round((beat - 1) * Q)), d, note, vel)


def bolero_bar(kind):
    a = kind in ("first", "middleA")
    hits = []
    for e in range(8):
        at = e * E
        if a and e == 1:
            hits += [(at, 120, "2A", 0x23), (at, 120, "46", 0x3C), (at + 120, 120, "2A", 0x23),
                     (at + 120, 120, "46", 0x3C)]
        else:
            hits += [(at, E, "2A", 0x23), (at, E, "46", 0x3C)]
    hits += [hit(2, "25", 0x32), hit(4, "25", 0x32 if a else 0x3C), hit(2, "3D", 0x78)]
    hits += [hit(b, "3E", 0x5A) for b in (1, 1.5, 2.5, 3)]
    hits += [hit(3.5, "40", 0x50), hit(4.5, "40", 0x50), hit(4, "3F", 0x50)]
    if kind == "first":
        hits.append(hit(1, "39", 0x28))
    return [hits]


def cha_bar(kind, meter):
    a = kind in ("first", "middleA")
    hits = [hit(b, "37", 0x46) for b in (1, 2, 3, 4)]
    hits += [hit(1, "4A", 0x37, Q), hit(3, "4A", 0x37, Q)]
    hits += [hit(b, "49", 0x3C) for b in (2, 2.5, 4, 4.5)]
    hits += [hit(b, "3E", 0x5A) for b in (1, 1.5, 2.5, 3, 3.5)]
    hits += [hit(2, "3D", 0x78), hit(2, "45", 0x32), hit(4, "3F", 0x64), hit(4.5, "3F", 0x64),
             hit(4, "42", 0x3C)]
    hits += [hit(b, "4B", 0x50) for b in ((2, 3) if a else (1, 2.5, 4))]
    if kind == "first":
        hits.append((0, bar_ticks(meter), "39", 0x32))
    if kind == "last" and meter not in ("38", "58"):
        hits += [hit(3.5, "41", 0x3C), hit(4.5, "42", 0x3C)]
    return [hits]


CABASA_A = [(0, 480, 0x32), (480, 480, 0x31), (960, 240, 0x32), (1200, 480, 0x31), (1680, 240, 0x32)]
CABASA_B = [(0, 480, 0x31), (480, 240, 0x31), (720, 480, 0x31), (1200, 480, 0x31), (1680, 240, 0x31)]


def montuno_side(two):
    """The 2-3 A bar (two side of the clave) or B bar (three side), 4/4."""
    hits = [hit(1, "38", 0x57), hit(3, "38", 0x57), hit(2, "3D", 0x7F), hit(2.5, "24", 0x6E),
            hit(4, "24", 0x46), hit(4, "3F", 0x61), hit(4.5, "3F", 0x61)]
    hits += [hit(b, "37", 0x4D) for b in ((2, 4, 4.5) if two else (2, 2.5, 4, 4.5))]
    hits += [hit(b, "3E", 0x61) for b in ((1, 1.5, 2.5, 3, 3.5) if two else (1, 1.5, 3.5))]
    if not two:
        hits += [hit(2.5, "40", 0x61), hit(3, "40", 0x61)]
    hits += [(s, d, "45", v) for s, d, v in (CABASA_A if two else CABASA_B)]
    hits += [hit(b, "4B", 0x4C) for b in ((2, 3) if two else (1, 2.5, 4))]
    return hits


FILLS = {"44": [[(3.5, 0x4D, E), (4, 0x39, 120), (4.25, 0x39, 120), (4.5, 0x39, 120),
                 (4.75, 0x39, 120)],
                [(3.5, 0x4D, E), (4, 0x39, E), (4.5, 0x39, 120), (4.75, 0x39, 120)]],
         "34": [[(3, 0x4D, E), (3.5, 0x39, 120), (3.75, 0x39, 120)]],
         "78": [[(3.5, 0x4D, E), (4, 0x39, 120), (4.25, 0x39, 120)]]}


def montuno_figure(three_two, pre):
    def figure(kind, meter):
        length = bar_ticks(meter)
        a = kind in ("first", "middleA")
        two = a != three_two
        hits = cut(montuno_side(two), length)
        if pre:
            hits = [h for h in hits if h[2] not in ("38", "37")]
        if kind == "first":
            quirk = three_two and not pre and meter == "34"
            hits.append((0, length - 20 if quirk else length, "39", 0x31 if quirk else 0x37))
            return [hits]
        if kind != "last":
            return [hits]
        out = [hits]
        for fill in FILLS.get(meter, []):
            starts = {int(round((b - 1) * Q)) for b, _, _ in fill}
            kept = hits
            if not three_two:
                kept = [h for h in hits if not (h[2] == "45" and h[0] in starts)]
                if meter == "78" and not pre:
                    kept = [h for h in kept if not (h[2] == "37" and h[0] == 720)]
            out.append(kept + [hit(b, "41", v, d) for b, v, d in fill])
        return out
    return figure


def grooves_by_cut(t, figure, prefix=""):
    for meter in METERS:
        length = bar_ticks(meter)
        for kind in ["first", "middleA", "middleB", "last"]:
            for hits in figure(kind, meter):
                t.add("grooves", prefix + meter + kind, drums(cut(hits, length), length))


# ---------------------------------------------------------------- styles

def bolero(groups):
    t = Table()
    bolero_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    bolero_lines(t)
    grooves_by_cut(t, lambda kind, meter: bolero_bar(kind))
    t.quote({("rhythms", "4A"): [0], ("rhythms", "4B"): [0], ("rhythms", "2A"): [3],
             ("lines", "4root5"): [0, 1], ("lines", "2root5"): [2],
             ("grooves", "44middleA"): [0]})
    return t


def cha_cha_cha(groups):
    t = Table()
    cha_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    cha_lines(t)
    grooves_by_cut(t, cha_bar)
    t.quote({("rhythms", "4A"): [0], ("rhythms", "p4A"): [0], ("rhythms", "151"): [0],
             ("rhythms", "152"): [0], ("lines", "4root5"): [0, 1, 2], ("lines", "4root"): [0, 1, 2],
             ("grooves", "44middleA"): [0], ("grooves", "44middleB"): [0]})
    return t


def son_montuno(three_two):
    def build(groups):
        t = Table()
        montuno_rhythms(t, three_two)
        groups.add_groups(t, groups.FOUR_GROUP)
        montuno_lines(t)
        for pre in [False, True]:
            grooves_by_cut(t, montuno_figure(three_two, pre), "p" if pre else "")
        a, b = ("4B", "4A") if three_two else ("4A", "4B")
        marks = {("rhythms", a): [0], ("rhythms", b): [0], ("rhythms", "151"): [0],
                 ("lines", "4root5"): [0, 1, 5]}
        if three_two:
            marks.update({("grooves", "44middleB"): [0], ("grooves", "44middleA"): [0]})
        else:
            marks.update({("grooves", "44middleA"): [0], ("grooves", "44middleB"): [0],
                          ("grooves", "p44middleA"): [0]})
        t.quote(marks)
        return t
    return build
