"""Slow Rock: a ballad on clean electric guitar over a sixteenth-note ride.

Harmony (m1-m4): the plain set (B sections) strums at 100, four notes 4 ticks
apart, then picks single notes on later eighths, some entries with a second
strum; the "p" set strums softer (85) and lets the chord ring or picks single
notes at 100 on later beats. Each picked note lets go of the same voice first;
all notes end together at the entry's end. The harmony's pickup lasts 473
ticks, so every strum starts 7 ticks early and its notes fall around the beat.

Bass (127): the plain set plays the root for 840 ticks, again for a sixteenth
just before beat 3 and, in longer entries, from beat 3 on; the "p" set plays
plain roots up to a half note long.

Drums (sixteenths): plain, ride on every sixteenth (30/33), kick on 1, the
last sixteenth of 2 and on 3, snare on 2 and 4; "p", closed hi-hat sixteenths
(20/23), kick on 1 and 3, side stick on 2 and 4; a crash through "first" bars,
kick and snare pickups at the end of "last" bars, a kick on the last sixteenth of
"middleB" bars where the figure has none there.
"""
from midi_text import CODES, E, Q, S, Table, code_ticks, drums, silent, text

VOICES = ["m1", "m2", "m3", "m4"]


def strum(at, vel, gap=4):
    return [(at + gap * i, v, vel) for i, v in enumerate(VOICES)]


def comp(strikes, length):
    strikes = sorted(strikes)
    notes = []
    for i, (at, v, vel) in enumerate(strikes):
        nxt = [s for s, w, _ in strikes[i + 1:] if w == v]
        notes.append((at, (nxt[0] if nxt else length) - at, v, vel))
    return text(notes, length, 1, filler=None, running=True, offs_by_note=True)


def picks(pairs, vel=0x64):
    return [(at, v, vel) for at, v in pairs]


PLAIN = {
    "2": [[(480, "m3"), (720, "m4")], [(240, "m4"), (480, "m3"), (720, "m2")],
          [(480, "m2"), (720, "m3")], [(240, "m3"), (720, "m4")]],
    "3": [[(480, "m3"), (720, "m4"), (960, "m2")], [(240, "m4"), (480, "m3"), (960, "S")],
          [(480, "m2"), (720, "m3"), (960, "m4"), (1200, "m3")], [(720, "m4"), (960, "S")]],
    "4": [[(480, "m3"), (720, "m4"), (960, "S"), (1440, "m3"), (1680, "m2")],
          [(240, "m4"), (480, "m3"), (720, "m2"), (960, "m3"), (1440, "m4")],
          [(480, "m2"), (960, "S"), (1200, "m4"), (1440, "m3"), (1680, "m4")],
          [(720, "m3"), (960, "m4"), (1200, "m2"), (1440, "S")]],
}
PRE = {
    "2": [[(480, "m3")], [(480, "m3")], [], [(480, "m4")]],
    "3": [[(480, "m3"), (960, "m4")], [], [(960, "m2")], [(480, "m4"), (960, "m3")],
          [(480, "m2"), (960, "m4")]],
    "4": [[(960, "m3")], [], [(480, "m3"), (960, "m4"), (1440, "m2")], [(960, "m2"), (1440, "m3")],
          [(480, "m1"), (960, "m3"), (1440, "m4")], [(480, "m4"), (960, "m2"), (1440, "m1")]],
}


def figure(code, items, first_vel):
    strikes = strum(0, first_vel)
    for at, v in items:
        strikes += strum(at, 0x64, 3) if v == "S" else [(at, v, 0x64)]
    return comp(strikes, code_ticks(code))


def rhythms(t):
    t.add("rhythms", "0", comp(strum(0, 0x64, 0)[:1] + [(6, "m2", 0x64), (12, "m3", 0x64),
                                                       (20, "m4", 0x64)], 3860))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    t.add("rhythms", "1", comp(strum(0, 0x64), 480))
    for code in ["2", "3", "4"]:
        t.add("rhythms", code, [figure(code, f, 0x64) for f in PLAIN[code]])
    for code in ["151", "152"]:
        t.add("rhythms", code, figure(code, [(480, "m3")], 0x64))
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.add("rhythms", "p1", comp(strum(0, 0x55), 480))
    for code in ["2", "3", "4"]:
        t.add("rhythms", "p" + code, [figure(code, f, 0x55) for f in PRE[code]])
    for code in ["151", "152"]:
        t.add("rhythms", "p" + code, figure(code, [], 0x55))
    for code in CODES:
        t.add("rhythms", "p" + code + "n", silent(code_ticks(code), 1, "32"))
    t.quote({("rhythms", "1"): [0], ("rhythms", "p1"): [0], ("rhythms", "p4"): [4]})


def line(notes, length):
    return text([(s, d, n, 0x7F) for s, d, n in notes], length, 2, "24")


def lines(t):
    t.add("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for code in ["1", "151", "152"]:
        t.add("lines", code + "root", line([(0, code_ticks(code), "R18")], code_ticks(code)))
    t.add("lines", "2root", line([(0, 840, "R18"), (840, 120, "R18")], 960))
    t.add("lines", "3root", line([(0, 840, "R18"), (840, 120, "R18"), (960, 480, "R18")], 1440))
    for note in ["R24", "R18"]:
        t.add("lines", "4root", line([(0, 840, note), (840, 120, note), (960, 960, note)], 1920))
    pre = {"1": [(0, 480)], "151": [(0, 720)], "152": [(0, 720)], "2": [(0, 960)],
           "3": [(0, 960), (960, 480)], "4": [(0, 960), (960, 960)]}
    for code in CODES:
        t.add("lines", "p" + code + "root", line([(s, d, "R18") for s, d in pre[code]],
                                                  code_ticks(code)))
    for prefix in ["", "p"]:
        for code in CODES:
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "2root"): [0], ("lines", "p2root"): [0]})


QUOTED_GROOVES = {
    "24middleA": "00 99 24 7F 00 33 1E 78 89 33 00 00 99 33 21 3C 89 24 00 3C 89 33 00 00 99 33 1E "
                 "78 89 33 00 00 99 33 21 78 89 33 00 00 99 28 6E 00 33 1E 78 89 33 00 00 99 33 21 "
                 "3C 89 28 00 3C 89 33 00 00 99 33 1E 78 89 33 00 00 99 24 7F 00 33 21 78 89 33 00 "
                 "00 24 00",
    "p24middleA": "00 99 24 78 00 2A 14 78 89 2A 00 00 99 2A 17 3C 89 24 00 3C 89 2A 00 00 99 2A "
                  "14 78 89 2A 00 00 99 2A 17 78 89 2A 00 00 99 25 3C 00 2A 14 78 89 2A 00 00 99 "
                  "2A 17 3C 89 25 00 3C 89 2A 00 00 99 2A 14 78 89 2A 00 00 99 2A 17 78 89 2A 00",
    "44middleA": "00 99 24 7F 00 33 1E 78 89 33 00 00 99 33 21 3C 89 24 00 3C 89 33 00 00 99 33 1E "
                 "78 89 33 00 00 99 33 21 78 89 33 00 00 99 28 6E 00 33 1E 78 89 33 00 00 99 33 21 "
                 "3C 89 28 00 3C 89 33 00 00 99 33 1E 78 89 33 00 00 99 24 7F 00 33 21 78 89 33 00 "
                 "00 24 00 00 99 24 7F 00 33 1E 78 89 33 00 00 99 33 21 3C 89 24 00 3C 89 33 00 00 "
                 "99 33 1E 78 89 33 00 00 99 33 21 78 89 33 00 00 99 28 6E 00 33 1E 78 89 33 00 00 "
                 "99 33 21 78 89 33 00 00 99 33 1E 78 89 33 00 00 99 33 21 78 89 33 00 00 28 00",
}


def groove(meter, kind, pre):
    sixteenths = int(meter[0]) * (2 if meter.endswith("8") else 4)
    length = sixteenths * S
    time, soft = ("2A", (0x14, 0x17)) if pre else ("33", (0x1E, 0x21))
    hits = [(i * S, S, time, soft[i % 2]) for i in range(sixteenths)]
    beats = [b for b in range(0, length, Q)]
    if pre:
        kicks = [b for b in beats if (b // Q) % 2 == 0]
        hits += [(k, 180, "24", 0x78) for k in kicks]
        hits += [(b, 180, "25", 0x3C) for b in beats if (b // Q) % 2 == 1]
    else:
        kicks = [b for b in beats if (b // Q) % 2 == 0]
        kicks += [b + 360 for b in beats if (b // Q) % 2 == 1 and b + 360 < length]
        hits += [(k, min(180, length - k), "24", 0x7F) for k in kicks]
        hits += [(b, 180, "28", 0x6E) for b in beats if (b // Q) % 2 == 1]
    if kind == "first":
        hits.append((0, length, "39", 0x32))
    if kind == "last" and length >= 960:
        end = length - Q
        hits = [h for h in hits if h[0] < end or h[2] == time]
        snare = "25" if pre else "28"
        hits += [(end, S, "24", 0x7F), (end + S, S, snare, 0x50), (end + 2 * S, S, snare, 0x64),
                 (end + 3 * S, S, snare, 0x78)]
    # A B bar leads into the next with a kick on its last sixteenth, unless the
    # figure already kicks there (2/4 and 4/4): a second stroke of one drum at one
    # tick only doubles its level.
    if kind == "middleB" and length >= 960 and (length - S) not in kicks:
        hits.append((length - S, S, "24", 0x64))
    return drums(hits, length)


def grooves(t):
    for pre in [False, True]:
        for meter in ["24", "34", "44", "38", "58", "78"]:
            for kind in ["first", "middleA", "middleB", "last"]:
                key = ("p" if pre else "") + meter + kind
                if key in QUOTED_GROOVES:
                    t.quoted("grooves", key, QUOTED_GROOVES[key])
                else:
                    t.add("grooves", key, groove(meter, kind, pre))


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.SINGLE_GROUP)
    lines(t)
    grooves(t)
    return t
