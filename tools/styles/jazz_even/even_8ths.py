"""Even 8ths: a straight-eighth jazz feel.

Comping: the whole voicing as a block chord on the beat, an eighth early or
an eighth late (written 240 ticks early: eighth 1 is the beat), with the
comping touch of tools/styles/dynamics.py (the quoted rows at 110), split between
lower three and upper two in the pair's second chord, and in long chords a
change to the second voicing on beat 3. Bass: one held note (C2, C1 or C3
over a C root) or short eighth figures from root, octave, fifth, third and
seventh of the chord's group. Drums: ride on the eighths (81-82 accents,
55-56 between, softer 37-71 strokes), pedal hi-hat on the beats, bass drum
and snare accents that move between alternatives and often fall off the beat;
first bars a crash with the bass drum, last bars a fill (ride and open
hi-hat, low-tom eighths with open hi-hat, or bass drum and snare under the
ride).
"""
from midi_text import BASS, DRUMS, E, HARMONY, Table, encode, note, silent, voices

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from dynamics import comping_touch, touch_entries  # noqa: E402

M = voices("m")
QV = voices("q")
GROUPS = [
    ("hd", ["o", "o7", "h7", "h9"]),
    ("maj", ["maj", "add9", "^7", "^9", "^13", "6", "69", "^7#11", "^9#11"]),
    ("dom", ["7", "9", "13", "7#11", "9#11", "7b9", "7#9", "13#11", "13b9", "13#9", "7b9b13"]),
    ("min", ["-", "-7", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11"]),
    ("root", ["7#9#11", "7b9#11", "7b9#9", "7alt"]),
    ("root5", ["5", "2"]),
    ("root#5", ["+", "^7#5", "7#5", "9#5", "7#9#5", "-#5"]),
    ("sus", ["sus", "7sus", "7b9sus", "7susadd3", "9sus", "13sus", "7b13sus"]),
]
NAMES = [g for g, _ in GROUPS]
SPAN = {"1": 480, "151": 720, "152": 720, "2": 960, "3": 1440, "4": 1920}

# ---- bass ------------------------------------------------------------------


def fig(items):
    """items: (token or "rest", eighths) in a row from 0."""
    notes, t = [], 0
    for token, eighths in items:
        if token != "rest":
            notes.append(note(t, eighths * E, token, 0x64))
        t += eighths * E
    return encode(notes, t, BASS)


THIRD_TONE = {"dom": "R1C", "hd": "R1E", "maj": "R1F", "min": "R1F", "root5": "R1F",
              "sus": "R1F", "root": "R24"}
FOUR = {
    "dom": ["R24 3 R1C 2 R24 3", "R24 1 R22 2 R24 4 R1C 1", "R24 1 rest 1 R22 3 R24 3",
            "R24 1 R22 1 R24 6", "R24 5 R28 3", "R18 4 R24 1 R24 3"],
    "hd": ["R24 3 R1E 2 R24 3", "R24 4 R2A 1 R2A 3", "R24 5 R1E 3"],
    "maj": ["R24 3 R1F 2 R24 3", "R24 1 R1C 2 R1F 4 R24 1", "R28 1 rest 1 R24 3 R30 3",
            "R24 5 R1F 3", "R24 4 R2B 1 R2B 3"],
    "min": ["R24 3 R1F 2 R24 3", "R24 1 R1B 2 R1F 4 R24 1", "R27 1 rest 1 R24 3 R27 3",
            "R24 5 R2B 3", "R24 4 R1F 1 R1F 3"],
    "root": ["R24 3 R30 2 R24 3", "R24 1 rest 1 R24 3 R30 3"],
    "root5": ["R24 3 R1F 2 R24 3", "R24 5 R2B 3"],
    "root#5": ["R24 3 R20 2 R24 3"],
    "sus": ["R24 3 R1F 2 R24 3", "R24 1 R22 2 R24 4 R1F 1", "R24 1 rest 1 R22 3 R24 3",
            "R24 5 R2B 3", "R24 4 R1F 1 R1F 3"],
}


def parse_fig(text):
    f = text.split()
    return [(f[i], int(f[i + 1])) for i in range(0, len(f), 2)]


def lines(t):
    t.set("lines", "0", ["00 91 R18 64 9E 00 81 R18 00"])
    for code in ("1", "151", "152"):
        for g in NAMES:
            t.set("lines", code + g, [fig([("R24", SPAN[code] // E)])])
        t.set("lines", code + "n", [silent(SPAN[code], "24", BASS)])
    for g in NAMES:
        quarters = fig([("R24", 2), ("R24", 2)])
        t.set("lines", "2" + g, [fig([("R24", 4)]), fig([("R18", 4)]), fig([("R30", 4)]),
                                 quarters, quarters])
        three = [fig([("R24", 6)]), fig([("R18", 6)]), fig([("R30", 6)]),
                 fig([("R24", 2), ("R24", 4)]), fig([("R18", 2), ("R24", 4)])]
        if g != "root#5":
            three.append(fig([("R24", 3), (THIRD_TONE[g], 3)]))
        t.set("lines", "3" + g, three)
        t.set("lines", "4" + g, [fig([("R24", 8)]), fig([("R30", 8)]), fig([("R18", 8)])]
              + [fig(parse_fig(x)) for x in FOUR[g]])
    for code in ("2", "3", "4"):
        t.set("lines", code + "n", [silent(SPAN[code], "24", BASS)])
    t.quote("lines", "3dom", 6, "00 91 R24 64 85 50 81 R24 00 00 91 R1C 64 85 50 81 R1C 00")
    t.quote("lines", "4maj", 6, "00 91 R28 64 81 70 81 R28 00 81 70 91 R24 64 85 50 81 R24 00 00 91 R30 64 85 50 81 R30 00")
    t.quote("lines", "0", 1, "00 91 R18 64 9E 00 81 R18 00")
    t.quote("lines", "2n", 1, "00 91 24 00 87 40 81 24 00")


# ---- comping ---------------------------------------------------------------


def chord(strokes, span):
    """strokes: (voices, eighth, eighths)."""
    notes = []
    for vs, at, length in strokes:
        notes += [note(at * E, length * E, v, 0x6E) for v in vs]
    return encode(notes, span, HARMONY)


def rhythms(t):
    t.set("rhythms", "0", [chord([(M, 1, 16)], 4080)])
    t.set("rhythms", "0n", ["00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00"])
    t.set("rhythms", "1", [chord([(M, 1, 1)], 480)])
    t.set("rhythms", "151", [chord([(M, 1, 3)], 960)])
    held = chord([(M, 0, 2)], 480)
    t.set("rhythms", "152", [held, held, held,
                             chord([(M[:3], 0, 2), (M[3:], 1, 1)], 480),
                             chord([(M[3:], 0, 2), (M[:3], 1, 1)], 480),
                             chord([(M, 0, 1), (M, 1, 1)], 480)])
    dotted = chord([(M, 1, 3)], 960)
    t.set("rhythms", "2", [dotted, dotted, chord([(M, 0, 4)], 960), dotted,
                           chord([(M, 2, 2)], 960)])
    t.set("rhythms", "3", [chord([(M, 1, 3), (QV, 4, 2)], 1440), chord([(M, 1, 5)], 1440),
                           chord([(M, 1, 2), (M, 3, 3)], 1440)])
    t.set("rhythms", "4", [chord([(M, 1, 7)], 1920), chord([(M, 1, 3), (QV, 4, 4)], 1920),
                           chord([(M, 1, 3), (QV, 4, 1), (QV, 6, 2)], 1920),
                           chord([(M, 0, 8)], 1920)])
    for code, span in (("1", 480), ("151", 960), ("152", 480), ("2", 960), ("3", 1440), ("4", 1920)):
        t.set("rhythms", code + "n", [silent(span, "32", HARMONY)])
    t.quote("rhythms", "0n", 1, "00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "2n", 1, "00 90 32 00 87 40 80 32 00")
    t.quote("rhythms", "2", 3, "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 87 40 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "152", 5, "00 90 m4 6E 00 m5 6E 81 70 90 m1 6E 00 m2 6E 00 m3 6E 81 70 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")


# ---- drums -----------------------------------------------------------------

EIGHTHS = {"24": 4, "34": 6, "44": 8, "38": 3, "58": 5, "78": 7}
METERS = ["24", "34", "44", "38", "58", "78"]


def hats_of(meter, extra=()):
    n = EIGHTHS[meter]
    if meter == "78":
        base = [0, 2, 4]
    elif meter == "38":
        base = [0]
    else:
        base = list(range(0, n, 2))
    return sorted(set(base) | set(extra))


def ride_line(meter, colour, skip=()):
    """Ride velocity per eighth (0-based): accents (81, 82) but on the
    eighth after each half bar's downbeat, 55/56 there, now and then a softer
    stroke where `colour` puts it."""
    n = EIGHTHS[meter]
    soft = [37, 48, 62, 71, 44, 66]
    out = {}
    for i in range(n):
        if i in skip:
            continue
        if i % 4 != 1:
            vel = 81 if i % 2 == 0 else 82
        else:
            vel = 55 if i % 8 == 1 else 56
        if colour and (i * 7 + colour) % 9 == 0 and i % 4 == 1:
            vel = soft[(i + colour) % len(soft)]
        out[i] = vel
    return out


def drum_bar(meter, ride, hats, kicks=(), snares=(), extra=(), hat_vel=40):
    """ride: eighth -> velocity; kicks/snares: (eighth, velocity); extra:
    (tick, ticks, drum, velocity)."""
    n = EIGHTHS[meter]
    notes = []
    for i in range(n):
        t = i * E
        for e, v in kicks:
            if e == i:
                notes.append(note(t, E, "23", v))
        if i in hats:
            notes.append(note(t, E, "2C", hat_vel))
        for e, v in snares:
            if e == i:
                notes.append(note(t, E, "26", v))
        if i in ride:
            notes.append(note(t, E, "33", ride[i]))
    notes += [note(a, b, d, v) for a, b, d, v in extra]
    notes.sort(key=lambda x: x[0])
    return encode(notes, n * E, DRUMS)


# Bass-drum and snare accents of the middle bars, 0-based eighths, per meter:
# the dotted figures and off-beat pushes of an even-eighths jazz drummer.
ACCENTS = {
    "24": [([(0, 96)], [(3, 86)]), ([(0, 98), (2, 90)], [(3, 92)]), ([(0, 94), (3, 96)], [(1, 80), (2, 88)]),
           ([(0, 100)], [(2, 94), (3, 78)])],
    "34": [([(0, 96)], [(3, 88)]), ([(0, 98), (4, 90)], [(3, 92)]), ([(0, 94), (3, 96)], [(5, 86)]),
           ([(0, 100)], [(2, 90), (5, 84)]), ([(0, 96), (4, 92)], [(2, 82)]), ([(0, 102)], [(4, 96), (5, 80)])],
    "44": [([(0, 96), (5, 90)], [(3, 88)]), ([(0, 98), (5, 94)], [(3, 92), (7, 84)]),
           ([(0, 94), (4, 90)], [(2, 86), (6, 96)]), ([(0, 100), (3, 94)], [(6, 90), (7, 82)]),
           ([(0, 96), (4, 92)], [(2, 84), (6, 98)]), ([(0, 104), (5, 96)], [(3, 90), (7, 86)])],
    "38": [([(0, 97)], [(2, 86)]), ([(0, 91)], [(2, 90)]), ([(0, 96)], [(1, 84), (2, 92)]),
           ([(0, 98), (2, 90)], [(1, 80)])],
    "58": [([(0, 96)], [(3, 88)]), ([(0, 98), (2, 90)], [(3, 94)]), ([(0, 94), (3, 96)], [(4, 86)]),
           ([(0, 100)], [(2, 92), (4, 84)])],
    "78": [([(0, 96), (4, 90)], [(3, 88)]), ([(0, 98), (4, 94)], [(3, 92), (6, 84)]),
           ([(0, 94), (5, 90)], [(2, 86), (6, 96)]), ([(0, 100), (3, 94)], [(5, 90), (6, 82)])],
}
MIDDLE_COUNT = {"24": 4, "34": 12, "44": 12, "38": 4, "58": 8, "78": 8}
# Ride strokes left out, by alternative colour (0-based eighths).
GAPS = [(), (1,), (5,), (2, 6), (3,), (1, 5)]


def middles(meter):
    out = []
    n = EIGHTHS[meter]
    accents = ACCENTS[meter]
    for i in range(MIDDLE_COUNT[meter]):
        kicks, snares = accents[i % len(accents)]
        colour = i // len(accents)
        skip = tuple(g for g in GAPS[(i + colour) % len(GAPS)] if 0 < g < n - 1)
        extra_hats = (6,) if meter == "78" and i == 3 else ((2,) if meter == "38" and i % 2 else ())
        out.append(drum_bar(meter, ride_line(meter, colour + i % 3, skip), hats_of(meter, extra_hats),
                            kicks, snares))
    return out


def firsts(meter):
    n = EIGHTHS[meter]
    ride = ride_line(meter, 0)
    kick = 79 if meter == "34" else 82
    return [drum_bar(meter, ride, hats_of(meter), [(0, kick)],
                     extra=[(0, n * E, "31", 58)])]


def lasts(meter):
    n = EIGHTHS[meter]
    bar = n * E
    ride = ride_line(meter, 1)
    out = []
    # ride with open hi-hat (5/8 and 7/8 add a bass-drum stroke)
    open_at = n - 2 if n > 3 else 1
    kicks = [(n - 2, 90)] if meter in ("58", "78") else []
    out.append(drum_bar(meter, {i: v for i, v in ride.items() if i < open_at}, [], kicks,
                        extra=[(open_at * E, bar - open_at * E, "2E", 53)]))
    # a pair of low-tom eighths with open hi-hat
    lo = n - 2
    out.append(drum_bar(meter, {i: v for i, v in ride.items() if i < lo}, [],
                        extra=[(lo * E, E, "2D", 71), ((lo + 1) * E, E, "2D", 71),
                               (max(0, lo - 1) * E, (3 if lo > 0 else 2) * E, "2E", 53)]))
    # bass drum and snare under the ride, pedal hi-hat kept
    out.append(drum_bar(meter, ride, hats_of(meter), [(0, 96), (n - 2, 100)],
                        [(n - 1, 104), (max(1, n - 3), 88)], hat_vel=60 if n == 8 else 40))
    if meter in ("24", "34", "44"):
        out.append(drum_bar(meter, ride, hats_of(meter), [(0, 90), (n - 3, 98), (n - 1, 104)],
                            [(n - 2, 96), (n - 1, 100)], hat_vel=60 if meter == "34" else 40))
    return out


def grooves(t):
    for m in METERS:
        t.set("grooves", m + "first", firsts(m))
        t.set("grooves", m + "middle", middles(m))
        t.set("grooves", m + "last", lasts(m))
    t.quote("grooves", "24middle", 1, "00 99 23 5A 00 2C 28 00 33 51 81 70 89 23 00 00 2C 00 00 33 00 00 99 33 37 81 70 89 33 00 00 99 2C 28 00 33 38 81 70 89 2C 00 00 33 00 00 99 33 51 81 70 89 33 00")
    t.quote("grooves", "38middle", 2, "00 99 23 5B 00 2C 28 81 70 99 33 51 00 89 23 00 00 2C 00 81 70 89 33 00 00 99 33 38 81 70 89 33 00")
    t.quote("grooves", "38last", 1, "00 99 33 51 81 70 99 2E 35 83 60 89 2E 00 00 33 00")


def even_8ths():
    t = Table()
    t.groups(GROUPS)
    rhythms(t)
    touch_entries(t.entries, comping_touch(240))
    lines(t)
    grooves(t)
    return t
