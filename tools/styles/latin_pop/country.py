"""Bluegrass, Country and the Bluegrass chop layer (PopBluegrassAcc).

Harmony, Bluegrass: eighth-note cross-picking over m1-m4, each voice ringing
until it is picked again; m1 at 110, notes picked on the chord's second and
fourth beats at 120, the rest at 100. Country: the same kind of eighth-note
arpeggio at 100 over m1-m4 (m1 alone or with m3 or m4 on the downbeat), every
note ringing to the end. Both strum one-beat chords quickly and the final chord
slowly.

Layer: the muted-mandolin chop on every beat on channel 8: m1-m5 entering five
ticks apart and let go 160 ticks after the first, soft (60) on the chord's
first beat and on the third of a four-beat chord, hard (110) on the others,
with m1 at velocity 1 over the entry's last 120 ticks to carry it to its end.

Bass: the two-beat bass, a quarter on the chord's first beat (100) and on its
third (101), rests written as silent 0x24 notes. Bluegrass mostly plays the
root alone on three-beat chords; Country plays root and fifth everywhere, with
rests in the "p" set (A sections) and the notes held through in B sections.

Country drums: the train beat: bass drum on 1 and 3, hand clap with low floor
tom on every quarter, high tom on every eighth with the backbeat at 127, pedal
hi-hat on 2 and 4; a crash through "first" bars and the high tom raised at the
end of "last" bars.
"""
from midi_text import CODES, E, Q, Table, code_ticks, drums, silent, text



# ---------------------------------------------------------------- harmony

def ringing(picks, length, vel_of):
    """picks: per eighth a list of voices struck there; each rings until it is
    struck again or the entry ends."""
    strikes = [(i * E, v) for i, group in enumerate(picks) for v in group]
    notes = []
    for n, (at, v) in enumerate(strikes):
        nxt = [s for s, w in strikes[n + 1:] if w == v]
        notes.append((at, (nxt[0] if nxt else length) - at, v, vel_of(at, v)))
    return text(notes, length, 1, filler=None, running=True, offs_by_note=True)


def bluegrass_velocity(at, voice):
    if voice == "m1":
        return 0x6E
    return 0x78 if at in (480, 1440) else 0x64


CROSS = {
    "2": [[["m1", "m4"], ["m2"], ["m4"], ["m3"]], [["m1"], ["m3"], ["m4"], ["m2"]],
          [["m1", "m3"], ["m2"], ["m4"], ["m3"]], [["m1"], ["m2"], ["m3"], ["m4"]],
          [["m1", "m4"], ["m3"], ["m2"], ["m4"]]],
    "3": [[["m1", "m4"], ["m2"], ["m4"], ["m3"], ["m1"], ["m2"]],
          [["m1"], ["m3"], ["m4"], ["m2"], ["m3"], ["m4"]],
          [["m1", "m3"], ["m2"], ["m4"], ["m3"], ["m1"], ["m4"]],
          [["m1"], ["m2"], ["m3"], ["m4"], ["m2"], ["m3"]],
          [["m1", "m4"], ["m3"], ["m2"], ["m4"], ["m1"], ["m3"]],
          [["m1"], ["m4"], ["m3"], ["m4"], ["m2"], ["m4"]],
          [["m1", "m3"], ["m4"], ["m2"], ["m3"], ["m1"], []],
          [["m1"], ["m2"], ["m4"], ["m2"], ["m3"], ["m4"]]],
    "4": [[["m1", "m4"], ["m2"], ["m4"], ["m3"], ["m1"], ["m2"], ["m4"], ["m3"]],
          [["m1"], ["m3"], ["m4"], ["m2"], ["m1"], ["m3"], ["m4"], ["m2"]],
          [["m1", "m3"], ["m2"], ["m4"], ["m3"], ["m1"], ["m2"], ["m4"], ["m2"]],
          [["m1"], ["m2"], ["m3"], ["m4"], ["m1"], ["m2"], ["m3"], ["m4"]],
          [["m1", "m4"], ["m3"], ["m2"], ["m4"], ["m1"], ["m3"], ["m2"], []],
          [["m1"], ["m4"], ["m3"], ["m4"], ["m2"], ["m4"], ["m3"], ["m4"]],
          [["m1", "m3"], ["m4"], ["m2"], ["m3"], ["m1"], ["m4"], ["m2"], ["m3"]],
          [["m1", "m4"], ["m2"], ["m3"], ["m2"], ["m1"], ["m4"], ["m3"], ["m2"]]],
    "151": [[["m1", "m4"], ["m2"], ["m3"]], [["m1"], ["m3"], ["m4"]],
            [["m1", "m3"], ["m2"], ["m4"]], [["m1"], ["m4"], ["m2"]]],
}
ARPEGGIO = {
    "2": [[["m1", "m4"], [], ["m2"], ["m3"]], [["m1"], ["m2"], ["m3"], ["m4"]],
          [["m1", "m3"], [], ["m4"], ["m2"]], [["m1"], ["m3"], ["m2"], ["m4"]],
          [["m1"], ["m3"], ["m2"], ["m4"]], [["m1", "m4"], ["m3"], [], ["m2"]],
          [["m1"], [], ["m3"], ["m4"]], [["m1", "m3"], ["m2"], ["m4"], []]],
    "3": [[["m1", "m4"], [], ["m2"], ["m3"], ["m4"], []],
          [["m1"], ["m2"], ["m3"], ["m4"], [], []],
          [["m1", "m3"], [], ["m2"], ["m4"], [], []],
          [["m1"], ["m3"], ["m2"], [], ["m4"], []],
          [["m1", "m4"], ["m2"], [], ["m3"], [], []],
          [["m1"], [], ["m3"], ["m2"], ["m4"], []],
          [["m1", "m3"], ["m2"], [], [], ["m4"], []]],
    "4": [[["m1", "m4"], [], ["m2"], ["m3"], [], [], [], []],
          [["m1"], ["m2"], ["m3"], ["m4"], [], [], [], []],
          [["m1", "m3"], [], ["m2"], [], ["m4"], [], [], []],
          [["m1"], ["m3"], ["m2"], ["m4"], [], [], [], []],
          [["m1", "m4"], ["m2"], [], ["m3"], [], [], [], []],
          [["m1"], [], ["m3"], [], ["m2"], ["m4"], [], []],
          [["m1", "m3"], ["m2"], ["m4"], [], [], [], [], []]],
}

STRUM_1 = ("00 90 m1 6E 05 90 m2 64 03 90 m3 64 05 90 m4 64 83 53 80 m1 00 00 m2 00 00 m3 00 00 "
           "m4 00")
STRUM_1_COUNTRY = ("00 90 m1 64 05 90 m2 64 03 90 m3 64 05 90 m4 64 83 53 80 m1 00 00 m2 00 00 m3 "
                   "00 00 m4 00")
SLOW_STRUM = ("00 90 m1 64 06 90 m2 64 06 90 m3 64 08 90 m4 64 9E 00 80 m1 00 00 m2 00 00 m3 00 "
              "00 m4 00")
ZERO_N = ("00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 m2 00 00 m3 00 00 m4 "
          "00 00 m5 00")


def bluegrass_rhythms(t):
    t.quoted("rhythms", "1", STRUM_1)
    for code in ["2", "3", "4", "151", "152"]:
        figures = CROSS["151" if code == "152" else code]
        t.add("rhythms", code, [ringing(f, code_ticks(code), bluegrass_velocity) for f in figures])
    t.quoted("rhythms", "0", SLOW_STRUM)
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.add("rhythms", "0n", ZERO_N)
    t.quote({("rhythms", "4"): [0]})


def country_rhythms(t):
    t.quoted("rhythms", "1", STRUM_1_COUNTRY)
    hold = lambda at, v: 0x64
    for code in ["2", "3", "4"]:
        t.add("rhythms", code, [ringing(f, code_ticks(code), hold) for f in ARPEGGIO[code]])
    for code in ["151", "152"]:
        t.add("rhythms", code, [ringing(f, 720, hold) for f in CROSS["151"]])
    t.add("rhythms", "0", SLOW_STRUM)
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.add("rhythms", "0n", silent(1920, 1, "32"))
    t.quote({("rhythms", "2"): [0], ("rhythms", "0n"): [0]})


def chop(at, vel):
    voices = ["m1", "m2", "m3", "m4", "m5"]
    return [(at + 5 * i, 160 - 5 * i, v, vel) for i, v in enumerate(voices)]


def layer_rhythms(t):
    for code in ["1", "2", "3", "4"]:
        beats = int(code)
        notes = []
        for b in range(beats):
            vel = 0x5A if beats == 1 else (0x3C if b == 0 or (beats == 4 and b == 2) else 0x6E)
            notes += chop(b * Q, vel)
        notes.append((beats * Q - 120, 120, "m1", 0x01))
        t.add("rhythms", code, text(notes, beats * Q, 8, filler=None, running=True))
    for code in ["151", "152"]:
        t.add("rhythms", code, text(chop(0, 0x6E) + [(600, 120, "m1", 0x01)], 720, 8, filler=None,
                                    running=True))
    t.quoted("rhythms", "0", "00 97 m1 6E 05 97 m2 6E 05 97 m3 6E 05 97 m4 6E 05 97 m5 6E 92 0C 87 "
                             "m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    for code in CODES:
        t.add("rhythms", code + "n", text([(0, code_ticks(code), "32", 0x01)], code_ticks(code), 8))
    rolled = [(at, 1920 - at, v, 0x01) for at, v in zip([0, 29, 66, 110, 160],
                                                       ["m5", "m4", "m3", "m2", "m1"])]
    t.add("rhythms", "0n", text(rolled, 1920, 8, running=True))
    # The last chop of a four-beat chord lets its top note go first.
    four = [r for r in t.rows if r[1] == "4"][0]
    t.rows[t.rows.index(four)] = ("rhythms", "4", "quoted", LAYER_4)
    t.quote({("rhythms", "1n"): [0]})


LAYER_4 = ("00 97 m1 3C 05 97 m2 3C 05 97 m3 3C 05 97 m4 3C 05 97 m5 3C 81 0C 87 m1 00 00 m2 00 00 "
           "m3 00 00 m4 00 00 m5 00 82 40 97 m1 6E 05 97 m2 6E 05 97 m3 6E 05 97 m4 6E 05 97 m5 6E "
           "81 0C 87 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 82 40 97 m1 3C 05 97 m2 3C 05 97 m3 "
           "3C 05 97 m4 3C 05 97 m5 3C 81 0C 87 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 82 40 97 "
           "m1 6E 05 97 m2 6E 05 97 m3 6E 05 97 m4 6E 05 97 m5 6E 81 0C 87 m5 00 00 m1 00 00 m2 00 "
           "00 m3 00 00 m4 00 81 48 97 m1 01 78 87 m1 00")


# ---------------------------------------------------------------- bass

FIFTHS = {"root5": ("R1F", "R2B"), "rootb5": ("R1E", "R2A"), "root#5": ("R20", "R2C"),
          "root": ("R24", "R24")}
GROUPS = ["root", "root5", "rootb5", "root#5"]


def two_beat(notes, length):
    """Quarter notes (at, note, velocity) with silent 0x24 rests between them."""
    out, at = [], 0
    for start, note, vel in notes:
        if start > at:
            out.append((at, start - at, "24", 0x00))
        out.append((start, Q, note, vel))
        at = start + Q
    if at < length:
        out.append((at, length - at, "24", 0x00))
    return text(out, length, 2)


def held(notes, length):
    """The same notes held until the next one (the B-section feel)."""
    out = []
    for i, (start, note, vel) in enumerate(notes):
        end = notes[i + 1][0] if i + 1 < len(notes) else length
        out.append((start, end - start, note, vel))
    return text(out, length, 2)


def pairs(group):
    """Root and fifth pairs of a group, as its lines use them."""
    low, up = FIFTHS[group]
    if group == "root":
        return [("R18", "R24")]
    return [("R18", low), ("R24", up), ("R24", low)]


def bass_figures(group, code, bluegrass):
    """(at, note, velocity) lists for one key, alternatives in order."""
    if code in ("1", "151", "152"):
        return [[(0, "R18", 0x64)]]
    if code == "2":
        return [[(0, "R18", 0x64)], [(0, "R24", 0x64)]]
    with_fifth = [[(0, r, 0x64), (960, f, 0x65)] for r, f in pairs(group)]
    if code == "3":
        if not bluegrass:
            return with_fifth
        alone = {"root": 3, "root5": 7, "rootb5": 7, "root#5": 5}[group]
        roots = [[(0, "R18", 0x64)]] * alone + [[(0, "R24", 0x64)]] * alone
        return roots + with_fifth
    if group == "root":
        return [[(0, "R18", 0x64), (960, "R24", 0x65)]]
    if group == "root5":
        r18 = with_fifth[0]
        return [r18, r18, with_fifth[1], with_fifth[2], r18 + [(1440, "R18", 0x64)]]
    return with_fifth


def bass_lines(t, prefixes, zero):
    t.add("lines", "0", zero)
    for prefix, bluegrass, play in prefixes:
        for code in CODES:
            for group in GROUPS:
                for notes in bass_figures(group, code, bluegrass):
                    t.add("lines", prefix + code + group, play(notes, code_ticks(code)))
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))


# ---------------------------------------------------------------- drums

def country_groove(meter, kind, alternative=0):
    eighths = int(meter[0]) * (1 if meter.endswith("8") else 2)
    length = eighths * E
    waltz = meter == "34"
    hits = []
    for e in range(eighths):
        at = e * E
        backbeat = at in (480, 1440)
        hits.append((at, E, "32", 0x7F if backbeat else 0x32))
        if e % 2 == 0:
            hits += [(at, min(Q, length - at), "27", 0x28), (at, min(Q, length - at), "29", 0x28)]
        if backbeat and not (kind == "last" and meter == "38"):
            hits.append((at, min(Q, length - at), "2C", 0x50))
    if meter.endswith("8"):
        kicks = [0] + ([960] if meter == "78" else [])
    else:
        kicks = [k for k in (0, 960) if k < length]
    for k in kicks:
        hits.append((k, min(Q, length - k), "24", 0x50 if waltz and k == 960 else 0x6E))
    if kind == "first":
        hits.append((0, length, "39", 0x3C))
    if kind == "last":
        raised = [0x64, 0x72, 0x7F] if alternative == 0 else [0x7F, 0x7F]
        starts = [length - E * (len(raised) - i) for i in range(len(raised))]
        hits = [h for h in hits if not (h[2] == "32" and h[0] in starts)]
        hits += [(s, E, "32", v) for s, v in zip(starts, raised)]
    return drums(hits, length)


def country_grooves(t):
    for meter in ["24", "34", "44", "38", "58", "78"]:
        for kind in ["first", "middle", "last"]:
            t.add("grooves", meter + kind, country_groove(meter, kind))
            if meter + kind == "44last":
                t.add("grooves", "44last", country_groove(meter, kind, 1))
    t.quote({("grooves", "24middle"): [0], ("grooves", "24first"): [0]})


# ---------------------------------------------------------------- styles

def bluegrass(groups):
    t = Table()
    bluegrass_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    bass_lines(t, [("", True, two_beat)], "00 91 R18 64 9D 00 81 R18 00")
    t.quote({("lines", "0"): [0], ("lines", "4root5"): [0], ("lines", "151root5"): [0]})
    return t


def country(groups):
    t = Table()
    country_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    bass_lines(t, [("p", False, two_beat), ("", False, held)], "00 91 R18 64 9E 00 81 R18 00")
    t.quote({("lines", "0"): [0], ("lines", "p3root5"): [0], ("lines", "151root5"): [0],
             ("lines", "4root5"): [0]})
    country_grooves(t)
    return t


def bluegrass_layer(groups):
    t = Table()
    layer_rhythms(t)
    return t
