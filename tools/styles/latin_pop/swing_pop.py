"""Rock 12/8 and Shuffle: the two triplet-feel pop styles (160 ticks a
triplet eighth; a split beat is 800 + 640 ticks).

Rock 12/8: the harmony pulses every triplet, the low voicing notes (m1 m2)
struck at 110 on the chord's first beat and left ringing, the upper notes at
90 on beats 1 and 3, 80 on beats 2 and 4 and 50 on the other triplets; some
alternatives strike the low notes again on the last triplet before beat 3 or
before the next chord. The bass opens with a long-short triplet pair (800 +
160) and goes on in quarters or halves, adding the group's fifth. Drums: a
crash cymbal on every triplet as the ride, acoustic bass drum on 1, the last
triplet of 2 and on 3, snare on 2 and 4, open hi-hat on the last triplet of B
bars; "last" bars end in a snare crescendo or kick and snare alternating.

Shuffle: swung eighths (320 + 160). The harmony plays the whole voicing long
(110) and short (80) on every beat; the bass walks a boogie figure, long and
short on one tone a beat, through root, third and fifth of its group (minor
third for "min", minor third and lowered fifth for "hd", the fourth resolving
to the third for "sus", root and octave for "root"). Drums: ride (crash in the
"p" set) on every beat and its last triplet, kick on 1 and 3 and on the last
triplet of every beat, snare on 2 and 4; "last" bars end with a rising
triplet fill of snare and low-mid tom.
"""
from midi_text import CODES, Q, Table, drums, silent, text

T = 160  # a triplet eighth
SWING_TICKS = {"1": 480, "2": 960, "3": 1440, "4": 1920, "151": 800, "152": 640}


# ---------------------------------------------------------------- Rock 12/8

def pulse(length, uppers, relows=()):
    notes = []
    lows_at = [0] + list(relows)
    for i, at in enumerate(lows_at):
        end = lows_at[i + 1] if i + 1 < len(lows_at) else length
        notes += [(at, end - at, v, 0x6E) for v in ("m1", "m2")]
    for step in range(length // T):
        at = step * T
        vel = 0x32
        if at % Q == 0:
            vel = 0x5A if (at // Q) % 2 == 0 else 0x50
        notes += [(at, T, v, vel) for v in uppers]
    # The pulsing upper notes are let go before the ringing low pair.
    return text(notes, length, 1, filler=None, running=True,
                release=lambda v: (v in ("m1", "m2"), v))


U3, U45, U34 = ["m3", "m4", "m5"], ["m4", "m5"], ["m3", "m4"]
ROCK128_RHYTHMS = {
    "2": [(U3, ()), (U45, ()), (U3, (800,)), (U34, ())],
    "3": [(U3, ()), (U45, (800,)), (U3, (1280,))],
    "4": [(U3, ()), (U45, ()), (U3, (800,)), (U34, (800,)), (U3, (1760,)), (U45, (800, 1760)),
          (U34, ())],
}


def rock128_rhythms(t):
    t.add("rhythms", "0", text([(at, 1940 - at, v, 0x64) for at, v in
                                zip([0, 6, 12, 20], ["m1", "m2", "m3", "m4"])], 1940, 1,
                               filler=None, running=True, offs_by_note=True))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    t.add("rhythms", "1", pulse(480, U3))
    for code in ["2", "3", "4"]:
        t.add("rhythms", code, [pulse(SWING_TICKS[code], u, r) for u, r in ROCK128_RHYTHMS[code]])
    t.add("rhythms", "151", pulse(800, U3))
    t.add("rhythms", "152", pulse(640, U45))
    for code in CODES:
        t.add("rhythms", code + "n", silent(SWING_TICKS[code], 1, "32"))
    t.quote({("rhythms", "1"): [0], ("rhythms", "1n"): [0]})


FIFTHS = {"root": ("R24", "R24"), "root5": ("R1F", "R2B"), "root#5": ("R20", "R2C"),
          "rootb5": ("R1E", "R2A")}


def seq(items, length):
    notes, at = [], 0
    for note, d in items:
        notes.append((at, d, note, 0x64))
        at += d
    return text(notes, length, 2, "24")


def rock128_lines(t):
    t.add("lines", "0", seq([("R18", 1920)], 1920))
    for group in ["root", "root#5", "root5", "rootb5"]:
        lo, up = FIFTHS[group]
        t.add("lines", "1" + group, seq([("R18", 480)], 480))
        t.add("lines", "151" + group, seq([("R18", 800)], 800))
        t.add("lines", "152" + group, seq([("R18", 640)], 640))
        pair = [("R18", 800), ("R18", 160)]
        two = [seq(pair, 960)]
        if group == "root5":
            two = [two[0], two[0], seq([("R18", 800), (lo, 160)], 960)]
        t.add("lines", "2" + group, two)
        if group == "root":
            t.add("lines", "3root", seq(pair + [("R18", 480)], 1440))
            t.add("lines", "4root", [seq(pair + [("R24", 960)], 1920),
                                     seq(pair + [("R18", 800), ("R24", 160)], 1920),
                                     seq([("R24", 960), ("R18", 960)], 1920)])
            continue
        three = [seq(pair + [(lo, 480)], 1440), seq([("R18", 800), (lo, 160), ("R24", 480)], 1440),
                 seq([("R24", 800), ("R24", 160), (up, 480)], 1440)]
        t.add("lines", "3" + group, three if group == "root5" else three[:2])
        t.add("lines", "4" + group, [
            seq(pair + [(lo, 960)], 1920),
            seq(pair + [(lo, 480), ("R24", 480)], 1920),
            seq(pair + [("R24", 800), (lo, 160)], 1920),
            seq([("R24", 800), ("R24", 160), (up, 960)], 1920),
            seq([("R18", 960), (lo, 960)], 1920),
            seq([("R18", 800), (lo, 160), ("R24", 800), (lo, 160)], 1920)])
    for code in CODES:
        t.add("lines", code + "n", silent(SWING_TICKS[code], 2, "24"))
    t.quote({("lines", "1root"): [0], ("lines", "4root5"): [0], ("lines", "152n"): [0]})


def rock128_groove(meter, kind, alternative=0):
    length = int(meter[0]) * Q
    a = kind in ("first", "middleA")
    hits = [(i * T, T, "31", 0x28) for i in range(length // T)]
    hits += [(k, T, "23", 0x78) for k in (0, 800, 960) if k < length and (a or k != length - T)]
    hits += [(s, T, "28", 0x78) for s in (480, 1440) if s < length]
    if not a:
        hits.append((length - T, T, "2E", 0x32))
    if kind == "first":
        hits.append((0, length, "39", 0x3C))
    if kind == "last":
        start = length - Q
        hits = [h for h in hits if h[0] < start or h[2] == "31"]
        if alternative == 0:
            hits += [(start + i * T, T, "28", v) for i, v in enumerate((0x64, 0x6E, 0x78))]
        else:
            hits += [(start, T, "23", 0x78), (start + T, T, "28", 0x6E), (start + 2 * T, T, "23", 0x78),
                     (start + 2 * T, T, "28", 0x78)]
    return drums(hits, length)


def rock128_grooves(t):
    for meter in ["24", "34", "44"]:
        for kind in ["first", "middleA", "middleB", "last"]:
            for alternative in range(2 if kind == "last" else 1):
                t.add("grooves", meter + kind, rock128_groove(meter, kind, alternative))
    t.quote({("grooves", "24middleA"): [0], ("grooves", "24middleB"): [0],
             ("grooves", "44middleA"): [0]})


def rock128(groups):
    t = Table()
    rock128_rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    rock128_lines(t)
    rock128_grooves(t)
    return t


# ---------------------------------------------------------------- Shuffle

SHUFFLE_GROUPS = [
    ("hd", "o o7 h7 h9"),
    ("maj", "maj add9 ^7 ^9 ^13 6 69 ^7#11 ^9#11 7 9 13 7#11 9#11 7b9 7#9 13#11 13b9 13#9 7b9b13"),
    ("min", "- -7 -6 -69 -b6 -^7 -^9 -9 -11"),
    ("root", "7#9#11 7b9#11 7b9#9 7alt -#5 7b9b5 7#5 9#5 7#9#5 7b9#5 + ^7#5 5 2"),
    ("sus", "sus 7sus 7b9sus 7susadd3 9sus 13sus 7b13sus"),
]
BEAT_VEL = [0x64, 0x70, 0x65, 0x70]
# Tones beat by beat: a tone, or (long tone, short tone) for one beat.
BOOGIE = {
    "maj": [["R24", "R28", "R2B", ("R28", "R2B")]],
    "min": [["R24", "R27", "R2B", ("R27", "R2B")]],
    "hd": [["R24", "R27", "R2A", ("R27", "R2A")]],
    "sus": [["R24", "R29", "R28", ("R2B", "R29")]],
    "root": [["R24", "R24", "R30", "R30"], ["R24", "R30", "R24", "R30"]],
}


def boogie(tones, beats):
    notes = []
    for b in range(beats):
        tone = tones[b]
        long_tone, short_tone = tone if isinstance(tone, tuple) else (tone, tone)
        notes += [(b * Q, 320, long_tone, BEAT_VEL[b]), (b * Q + 320, 160, short_tone, BEAT_VEL[b])]
    return text(notes, beats * Q, 2)


def shuffle_lines(t):
    t.add("lines", "0", text([(0, 3840, "R18", 0x64)], 3840, 2))
    for code in CODES:
        for group, _ in SHUFFLE_GROUPS:
            key = code + group
            if code == "151":
                t.add("lines", key, text([(0, 320, "R24", 0x64), (320, 160, "R24", 0x64),
                                          (480, 320, "R24", 0x70)], 800, 2))
            elif code == "152":
                t.add("lines", key, text([(0, 160, "R24", 0x70), (160, 320, "R24", 0x65),
                                          (480, 160, "R24", 0x65)], 640, 2))
            elif code == "1":
                t.add("lines", key, boogie(["R24"], 1))
            elif code == "2":
                t.add("lines", key, [boogie(["R24", "R24"], 2), boogie(["R24", "R30"], 2)])
            else:
                for tones in BOOGIE[group]:
                    t.add("lines", key, boogie(tones, int(code)))
        if code == "151":
            t.quoted("lines", "151n", "00 91 R24 00 82 40 81 R24 00 00 91 R24 00 81 20 81 R24 00 00 "
                                      "91 R24 00 82 40 81 R24 00")
        elif code == "152":
            t.add("lines", "152n", text([(0, 160, "R24", 0), (160, 320, "R24", 0),
                                         (480, 160, "R24", 0)], 640, 2))
        else:
            t.add("lines", code + "n", silent(SWING_TICKS[code], 2, "24"))
    t.quote({("lines", "1maj"): [0], ("lines", "4maj"): [0]})


def chord(at, d, vel):
    return [(at, d, "m%d" % i, vel) for i in range(1, 6)]


def shuffle_rhythms(t):
    t.quoted("rhythms", "0", "00 90 m1 7F 06 90 m2 7F 06 90 m3 7F 08 90 m4 7F 9E 00 80 m1 00 00 m2 "
                             "00 00 m3 00 00 m4 00")
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    t.quoted("rhythms", "1", "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 82 40 80 m1 00 00 m2 "
                             "00 00 m3 00 00 m4 00 00 m5 00 00 90 m1 50 00 m2 50 00 m3 50 00 m4 50 "
                             "00 m5 50 81 20 80 m2 00 00 m3 00 00 m4 00 00 m5 00 00 m1 00")
    for code in ["2", "3", "4"]:
        notes = []
        for b in range(int(code)):
            notes += chord(b * Q, 320, 0x6E) + chord(b * Q + 320, 160, 0x50)
        t.add("rhythms", code, text(notes, int(code) * Q, 1, filler=None, running=True))
    t.add("rhythms", "151", text(chord(0, 320, 0x6E) + chord(320, 160, 0x50) + chord(480, 320, 0x6E),
                                 800, 1, filler=None, running=True))
    t.add("rhythms", "152", text(chord(0, 160, 0x50) + chord(160, 320, 0x6E) + chord(480, 160, 0x50),
                                 640, 1, filler=None, running=True))
    for code in CODES:
        t.add("rhythms", code + "n", silent(SWING_TICKS[code], 1, "30" if "15" in code else "32"))


def shuffle_groove(meter, kind, pre):
    length = int(meter[0]) * Q
    cymbal = "31" if pre else "33"
    hits = []
    for b in range(length // Q):
        at = b * Q
        hits += [(at, T, cymbal, 0x3C if b % 2 == 0 else 0x46), (at + 320, T, cymbal, 0x2D),
                 (at + 320, T, "24", 0x64)]
        hits.append((at, T, "24", 0x78) if b % 2 == 0 else (at, T, "28", 0x78))
    if kind == "first":
        hits.append((0, length, "39", 0x3C))
    if kind == "last":
        start = length - (2 * Q if length >= 1440 else Q)
        hits = [h for h in hits if h[0] < start or h[2] == cymbal]
        steps = (length - start) // T
        for i in range(steps):
            vel = 0x46 + (0x78 - 0x46) * i // max(1, steps - 1)
            drum = ("28", "2F")[(i + (1 if pre else 0)) % 2]
            hits.append((start + i * T, T, drum, vel))
    return drums(hits, length)


def shuffle_grooves(t):
    for pre in [False, True]:
        for meter in ["24", "34", "44"]:
            for kind in ["first", "middle", "last"]:
                t.add("grooves", ("p" if pre else "") + meter + kind, shuffle_groove(meter, kind, pre))
    t.quote({("grooves", "24middle"): [0], ("grooves", "p24middle"): [0],
             ("grooves", "44middle"): [0]})


def shuffle(groups):
    t = Table()
    shuffle_rhythms(t)
    for name, qualities in SHUFFLE_GROUPS:
        t.quoted("groups", name, qualities)
    shuffle_lines(t)
    shuffle_grooves(t)
    return t
