"""Reggae: one-drop reggae, guitar chops on the off-beats.

Harmony (m1-m4 at 110): the "p" set (A sections) chops once per beat on its
second eighth for 80 ticks; the plain set (B sections) chops for 160 ticks on
every off-beat and doubles the chop (an 80-tick stab 160 ticks later) on the
first and third beats of the chord. An entry whose last chop ends early closes
with a filler note 0x30 at velocity 1 over its last 80 ticks.

Bass (127): swung sixteenths (160 + 80 to the eighth) leaping between the root
R24 and its octave R30, the group's fifth as a passing note above (R2B) or
below (R1F) R24; the "root" group plays R24 for the upper and R30 for the
lower fifth. One-beat chords hold the root (R18 in the "p" set).

Drums: the one drop: bass drum with side stick and cabasa on beats 2 and 4,
open hi-hat on the downbeat, crash-cymbal taps on the other eighths (straight
in the "p" set, swung pairs in the plain set); "first" bars add the bass drum
on 1; "last" bars end in a timbale fill or a falling timbale roll.
"""
from midi_text import CODES, E, Q, Table, code_ticks, drums, silent, text

GROUPS = ["root", "root5", "rootb5", "root#5"]
FIFTHS = {"root": ("R30", "R24"), "root5": ("R1F", "R2B"), "rootb5": ("R1E", "R2A"),
          "root#5": ("R20", "R2C")}


def chops(layout, length):
    """layout: (start, length) chops of m1-m4; a filler 0x30 closes an entry
    whose last chop ends early."""
    notes = []
    for at, d in layout:
        notes += [(at, d, v, 0x6E) for v in ("m1", "m2", "m3", "m4")]
    end = max(at + d for at, d in layout)
    if end < length:
        notes.append((length - 80, 80, "30", 0x01))
    return text(notes, length, 1, filler=None, running=True)


def plain_chops(code):
    length = code_ticks(code)
    if code == "152":
        return chops([(0, 160), (480, 160), (640, 80)], length)
    layout = []
    for b in range(length // Q + (1 if code == "151" else 0)):
        at = b * Q + E
        if at >= length:
            break
        layout.append((at, 160))
        if b % 2 == 0 and at + 240 <= length:
            layout.append((at + 160, 80))
    return chops(layout, length)


def pre_chops(code):
    length = code_ticks(code)
    if code == "152":
        return chops([(0, 80), (480, 80)], length)
    return chops([(b * Q + E, 80) for b in range(length // Q + 1) if b * Q + E + 80 <= length],
                 length)


def rhythms(t):
    for code in CODES:
        t.add("rhythms", code, plain_chops(code))
    t.quoted("rhythms", "0", "00 90 m1 64 06 90 m2 64 06 90 m3 64 08 90 m4 64 9E 00 80 m1 00 00 "
                             "m2 00 00 m3 00 00 m4 00")
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    for code in CODES:
        t.add("rhythms", "p" + code, pre_chops(code))
    for code in CODES:
        t.add("rhythms", "p" + code + "n", silent(code_ticks(code), 1, "32"))
    t.quote({("rhythms", "2"): [0], ("rhythms", "152"): [0], ("rhythms", "p2"): [0]})


# Bass figures: (symbol, ticks); r root R24, o octave R30, F upper fifth,
# f lower fifth, None a rest. 160 + 80 is one swung eighth.
PLAIN = {
    "151": [[("r", 160), ("F", 80), ("o", 160), ("r", 80), ("r", 240)],
            [("r", 480), ("o", 160), ("F", 80)]],
    "152": [[("o", 160), ("F", 80), ("r", 480)],
            [("r", 240), ("o", 160), ("r", 80), ("r", 240)]],
    "2": [[("r", 160), ("F", 80), ("o", 160), ("r", 80), ("r", 480)],
          [("o", 160), ("F", 80), ("r", 480), ("o", 160), ("F", 80)],
          [("r", 480), (None, 240), ("o", 160), ("f", 80)],
          [("r", 240), ("o", 160), ("F", 80), ("r", 320), ("f", 160)]],
    "3": [[("r", 160), ("F", 80), ("o", 160), ("r", 80), ("r", 480), ("o", 160), ("F", 80),
           ("r", 240)],
          [("o", 160), ("F", 80), ("r", 480), (None, 240), ("r", 320), ("f", 160)],
          [("r", 720), ("o", 160), ("F", 80), ("r", 240), ("o", 160), ("F", 80)]],
    "4": [[("o", 160), ("F", 80), ("r", 480), (None, 240), ("o", 160), ("F", 80), ("r", 480),
           ("r", 160), ("F", 80)],
          [("r", 160), ("F", 80), ("o", 160), ("r", 80), ("r", 480), ("o", 160), ("f", 80),
           ("r", 480), ("o", 160), ("F", 80)],
          [("r", 720), ("o", 160), ("F", 80), ("r", 480), (None, 240), ("o", 160), ("f", 80)]],
}
PRE = {
    "151": [[("r", 160), ("F", 80), ("o", 480)], [("r", 480), ("o", 240)],
            [("r", 240), ("o", 160), ("F", 80), ("r", 240)]],
    "2": [[("r", 160), (None, 80), ("F", 160), (None, 80), ("o", 480)],
          [("r", 720), ("o", 240)],
          [("r", 240), ("o", 160), ("F", 80), ("r", 480)],
          [("o", 160), ("F", 80), ("r", 480), ("f", 240)]],
    "3": [[("r", 160), (None, 80), ("F", 160), (None, 80), ("o", 480), ("r", 480)],
          [("r", 720), ("o", 160), ("F", 80), ("r", 480)],
          [("o", 160), ("F", 80), ("r", 720), ("o", 160), ("f", 80), ("r", 240)]],
    "4": [[("r", 160), (None, 80), ("F", 160), (None, 80), ("o", 160), (None, 80), ("r", 720),
           ("o", 160), ("F", 80), ("o", 240)],
          [("r", 720), ("o", 160), ("F", 80), ("r", 720), ("o", 240)]] +
         [[("r", 480), (None, 240), ("o", 160), ("F", 80), ("r", 480), ("f", 240), ("o", 240)]] * 3 +
         [[("o", 160), ("F", 80), ("r", 720), ("o", 160), ("f", 80), ("r", 480), ("F", 240)]],
}


def line(figure, group, length):
    low, up = FIFTHS[group]
    names = {"r": "R24", "o": "R30", "F": up, "f": low}
    notes, at = [], 0
    for sym, d in figure:
        if sym:
            notes.append((at, d, names[sym], 0x7F))
        at += d
    return text(notes, length, 2, "24")


def lines(t):
    t.quoted("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for prefix, table in [("p", PRE), ("", PLAIN)]:
        for code in CODES:
            for group in GROUPS:
                key = prefix + code + group
                if code == "1":
                    note = "R18" if prefix else "R24"
                    t.add("lines", key, text([(0, 480, note, 0x7F)], 480, 2))
                elif prefix and code == "152":
                    t.add("lines", key, text([(0, 720, "R24", 0x7F)], 720, 2))
                else:
                    for figure in table[code]:
                        t.add("lines", key, line(figure, group, code_ticks(code)))
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "p4root5"): [0], ("lines", "4root5"): [0]})


ALTS = {"p24last": 3, "p24middle": 2, "p34last": 2, "p44last": 3, "24last": 2, "24middle": 2,
        "34middle": 2, "44last": 2, "44middle": 2}
ROLL = [0x46, 0x46, 0x41, 0x38, 0x32, 0x2B]


def groove(meter, kind, pre, alternative):
    eighths = int(meter[0]) * (1 if meter.endswith("8") else 2)
    length = eighths * E
    hits = [(0, E, "2E", 0x1E)]
    backbeats = [b for b in (480, 1440) if b < length]
    if meter.endswith("8"):
        backbeats = [b for b in (480, 960) if b < length] if meter != "38" else [480]
    for e in range(1, eighths):
        at = e * E
        vel = 0x1E if at == 960 else 0x28
        if pre:
            hits.append((at, E, "31", vel))
        elif at in backbeats:
            hits.append((at, 160, "31", vel))
        else:
            hits += [(at, 160, "31", vel), (at + 160, 80, "31", vel)]
    for b in backbeats:
        hits += [(b, 160, "24", 0x7F), (b, 160, "25", 0x6E), (b, 160, "45", 0x32)]
    if kind == "first":
        hits.append((0, 160, "24", 0x7F))
    if kind == "middle" and alternative == 1:
        hits.append((length - 80, 80, "25", 0x46))
    if kind == "last":
        start = length - Q
        hits = [h for h in hits if h[0] < start or h[2] in ("31", "2E")]
        roll = pre and alternative == 2 or (pre and meter == "34" and alternative == 1)
        if roll:
            hits += [(start - 240 + 80 * i, 80, "41", v) for i, v in enumerate(ROLL)]
            hits = [h for h in hits if not (h[2] == "24" and start - 240 <= h[0] < start)]
            hits += [(start + 240, 240, "24", 0x7F), (start + 240, 240, "42", 0x46)]
        else:
            hits += [(start, 160, "25", 0x6E), (start, 160, "41", 0x46),
                     (start + 160, 80, "41", 0x46), (start + 240, 160, "24", 0x7F),
                     (start + 240, 160, "41", 0x46)]
            if alternative == 1:
                hits.append((start + 400, 80, "24", 0x64))
    return drums(hits, length)


QUOTED_GROOVES = {
    "p44middle": "00 99 2E 1E 81 70 89 2E 00 00 99 31 28 81 70 89 31 00 00 99 24 7F 00 25 6E 00 31 "
                 "28 00 45 32 81 20 89 24 00 00 25 00 00 45 00 50 89 31 00 00 99 31 28 81 70 89 31 "
                 "00 00 99 31 1E 81 70 89 31 00 00 99 31 28 81 70 89 31 00 00 99 24 7F 00 25 6E 00 "
                 "31 28 00 45 32 81 20 89 24 00 00 25 00 00 45 00 50 89 31 00 00 99 31 28 81 70 89 "
                 "31 00",
}


def grooves(t):
    for pre in [False, True]:
        p = "p" if pre else ""
        for meter in ["24", "34", "44", "38", "58", "78"]:
            for kind in ["first", "middle", "last"]:
                key = p + meter + kind
                for alternative in range(ALTS.get(key, 1)):
                    if key in QUOTED_GROOVES:
                        t.quoted("grooves", key, QUOTED_GROOVES[key])
                    else:
                        t.add("grooves", key, groove(meter, kind, pre, alternative))
    t.quote({("grooves", "44middle"): [0]})


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    lines(t)
    grooves(t)
    return t
