"""Disco: four on the floor under sustained electric piano chords and octave
eighths in the bass.

Harmony: one sustained chord per chord, the voicing rolled from the top down
(m5 to m1, one tick apart) at 102; the final chord rolled more slowly. Bass:
R24 and R30 alternating in eighths at 127 (a "152" entry starts on R30, so two
split-beat chords keep the octaves alternating). Drums: bass drum on every
beat, closed hi-hat sixteenths doubled by a crash cymbal tap (soft, louder on
the "and"), snare with china on 2 and 4 where the hi-hat rests; the plain set
(B sections) adds a syncopated snare-and-china sixteenth before beat 3 (and in
"last" bars one after it); a crash through "first" bars.
"""
from midi_text import CODES, E, Q, S, Table, code_ticks, drums, silent, text



def rolled(length, gaps):
    notes, at = [], 0
    for i, v in enumerate(["m5", "m4", "m3", "m2", "m1"]):
        notes.append((at, length - at, v, 0x66))
        if i < len(gaps):
            at += gaps[i]
    return text(notes, length, 1, filler=None, running=True, offs_by_note=True)


def rhythms(t):
    for code in CODES:
        t.add("rhythms", code, rolled(code_ticks(code), (1, 1, 1, 1)))
    t.add("rhythms", "0", rolled(3992, (5, 6, 8, 5)))
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    t.quote({("rhythms", "4"): [0]})


def octaves(code):
    first = 1 if code == "152" else 0
    notes = [(i * E, E, ("R24", "R30")[(i + first) % 2], 0x7F) for i in range(code_ticks(code) // E)]
    return text(notes, code_ticks(code), 2)


def lines(t):
    t.quoted("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for code in CODES:
        t.add("lines", code + "root", octaves(code))
    for code in CODES:
        t.add("lines", code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "3root"): [0], ("lines", "152root"): [0]})


def groove(meter, kind, pre):
    sixteenths = int(meter[0]) * (2 if meter.endswith("8") else 4)
    length = sixteenths * S
    if meter == "38":
        kicks, snares = [0], [480]
    elif meter == "58":
        kicks, snares = [0, 720], [480]
    else:
        kicks = list(range(0, length, Q))
        snares = [s for s in (480, 1440) if s < length]
    extra = []
    plain_figure = not pre and meter != "38" and meter + kind != "78last"
    if plain_figure and meter in ("34", "44"):
        extra = [840] + ([1080] if kind == "last" else [])
    hits = []
    for i in range(sixteenths):
        at = i * S
        if at in snares or at in extra:
            hits += [(at, S, "26", 0x6E), (at, S, "34", 0x6E)]
            continue
        loud = i % 4 == 2
        hits.append((at, S, "2A", 0x1E if loud else 0x0A))
        if not (kind == "first" and at == 0):
            hits.append((at, S, "31", 0x32 if loud else 0x1E))
    hits += [(k, S, "24", 0x7F) for k in kicks]
    if kind == "first":
        hits.append((0, length, "39", 0x32))
    return drums(hits, length)


def grooves(t):
    for pre in [False, True]:
        for meter in ["24", "34", "44", "38", "58", "78"]:
            for kind in ["first", "middle", "last"]:
                t.add("grooves", ("p" if pre else "") + meter + kind, groove(meter, kind, pre))
    t.quote({("grooves", "p44middle"): [0]})


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.SINGLE_GROUP)
    lines(t)
    grooves(t)
    return t
