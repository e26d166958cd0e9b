"""Bossa Nova: straight eighths, block chords, root-fifth bass, cross-stick.

Comping: the whole voicing struck together on the eighth grid, written an
eighth early, so pattern time 240 is the beat and 0 the anticipation; the
touch is the comping rule of tools/styles/dynamics.py (anticipations and "ands"
strongest, 2 and 4 over 1 and 3, held chords lighter, inner voices under the
outer ones, the alternatives apart); the quoted figures keep their 110. The
figures are the bossa guitar's: the beat, the "and" of a beat held over, the
anticipation of the next chord's beat; seven of the twenty longer entries
anticipate, four end on the second voicing (the eighth after beat 2 or 3).
Bass: root on 1 and the fifth (or octave) from beat 3 or the eighth before
it, in dotted-quarter-plus-eighth figures; the fifth above or below per group.
Drums: bass drum on 1 and the "and" of 2 (the baião pulse), cross-stick in a
two-bar figure (bar A, bar B), hi-hat foot on 2 and 4, ride on every eighth
with the accents moving between alternatives; first bars add a crash, last
bars a floor-tom and low-tom fill.
"""
from midi_text import BASS, DRUMS, E, HARMONY, Q, Table, encode, note, silent, voices
from ballads import ROOT_GROUPS, ROOT_SET

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from dynamics import comping_touch, touch_entries  # noqa: E402

M = voices("m")
QV = voices("q")


def block(strokes, span):
    """strokes: (start, length, second voicing?) in pattern time."""
    notes = []
    for start, length, second in strokes:
        notes += [note(start, length, v, 0x6E) for v in (QV if second else M)]
    return encode(notes, span, HARMONY)


def rhythms(t):
    t.set("rhythms", "0", [block([(240, 3840, False)], 4080)])
    t.set("rhythms", "0n", [encode([note(0, 1920, v, 1) for v in M], 1920, HARMONY)])
    t.set("rhythms", "1", [block([(240, 240, False)], 480)])
    t.set("rhythms", "151", [block([(240, 720, False)], 960)])
    t.set("rhythms", "152", [block([(0, 480, False)], 480),
                             block([(0, 240, False), (240, 240, False)], 480)])
    t.set("rhythms", "2", [
        block([(240, 720, False)], 960),
        block([(0, 960, False)], 960),
        block([(240, 480, False), (720, 240, False)], 960),
        block([(240, 240, False), (480, 480, False)], 960),
        block([(0, 480, False), (720, 240, False)], 960),
        block([(480, 480, False)], 960),
    ])
    t.set("rhythms", "3", [
        block([(240, 1200, False)], 1440),
        block([(0, 720, False), (960, 480, False)], 1440),
        block([(240, 480, False), (720, 720, False)], 1440),
        block([(0, 960, False), (960, 480, True)], 1440),
    ])
    t.set("rhythms", "4", [
        block([(240, 1680, False)], 1920),
        block([(0, 960, False), (960, 960, True)], 1920),
        block([(240, 720, False), (960, 960, True)], 1920),
        block([(240, 480, False), (720, 720, False), (1440, 480, True)], 1920),
        block([(0, 720, False), (960, 960, False)], 1920),
        block([(240, 720, False), (960, 480, False), (1440, 480, False)], 1920),
        block([(240, 240, False), (720, 480, False), (1200, 720, False)], 1920),
        block([(0, 480, False), (720, 720, False), (1440, 480, False)], 1920),
        block([(480, 480, False), (960, 960, False)], 1920),
        block([(240, 480, False), (960, 960, False)], 1920),
    ])
    spans = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}
    for code, span in spans.items():
        t.set("rhythms", code + "n", [silent(span, "32", HARMONY)])
    t.quote("rhythms", "2", 2, "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 87 40 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "152", 2, "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 70 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 70 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "4", 2, "00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 87 40 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 q1 6E 00 q2 6E 00 q3 6E 00 q4 6E 00 q5 6E 87 40 80 q1 00 00 q2 00 00 q3 00 00 q4 00 00 q5 00")


def line(figure, soft_tail=False):
    notes, t = [], 0
    for i, (token, ticks) in enumerate(figure):
        notes.append(note(t, ticks, token, 0x65 if soft_tail and i > 0 else 0x64))
        t += ticks
    return encode(notes, t, BASS)


UPPER = {"root": "R24", "root5": "R1F", "root#5": "R20", "rootb5": "R1E"}
FIFTH_ABOVE_C2 = {"root5": "R2B", "root#5": "R2C", "rootb5": "R2A"}


def lines(t):
    t.set("lines", "0", [line([("R18", 3840)])])
    for g in ROOT_GROUPS:
        for code, span in (("1", 480), ("151", 720), ("152", 720)):
            t.set("lines", code + g, [line([("R18", span)])])
        t.set("lines", "2" + g, [line([("R18", 720), ("R18", 240)]),
                                 line([("R24", 720), ("R24", 240)])])
        up = UPPER[g]
        t.set("lines", "3" + g, [line([("R18", 720), (up, 240), (up, 480)], soft_tail=True)])
        if g == "root":
            t.set("lines", "4root", [line([("R18", 720), ("R24", 240), ("R24", 720), ("R24", 240)])])
        else:
            hi = FIFTH_ABOVE_C2[g]
            t.set("lines", "4" + g, [
                line([("R18", 720), ("R18", 240), (up, 720), (up, 240)]),
                line([("R24", 720), (up, 240), (up, 720), (up, 240)]),
                line([("R24", 720), (hi, 240), (hi, 720), (hi, 240)]),
            ])
    for code, span in (("1", 480), ("151", 720), ("152", 720), ("2", 960), ("3", 1440), ("4", 1920)):
        t.set("lines", code + "n", [silent(span, "24", BASS)])
    t.quote("lines", "4root5", 2, "00 91 R24 64 85 50 81 R24 00 00 91 R1F 64 81 70 81 R1F 00 00 91 R1F 64 85 50 81 R1F 00 00 91 R1F 64 81 70 81 R1F 00")
    t.quote("lines", "3root5", 1, "00 91 R18 64 85 50 81 R18 00 00 91 R1F 65 81 70 81 R1F 00 00 91 R1F 65 83 60 81 R1F 00")
    t.quote("lines", "2root", 1, "00 91 R18 64 85 50 81 R18 00 00 91 R18 64 81 70 81 R18 00")


EIGHTHS = {"24": 4, "34": 6, "44": 8, "38": 3, "58": 5, "78": 7}
METERS = ["24", "34", "44", "38", "58", "78"]
# Middle bars, eighths counted from 1: bass drum (bar A, bar B), cross-stick
# (A, B), hi-hat foot.
MIDDLE = {
    "24": ([1, 4], [1, 4], [1, 4], [3], [3]),
    "34": ([1, 4, 5], [1, 4, 5], [1, 4, 6], [3, 5], [3, 5]),
    "44": ([1, 4, 5, 8], [1, 4, 5, 8], [1, 4, 7], [3, 6], [3, 7]),
    "38": ([1, 3], [1], [1], [3], [3]),
    "58": ([1, 5], [1, 5], [1, 4], [3], [3]),
    "78": ([1, 4, 5, 7], [1, 4, 5, 7], [1, 4, 7], [3, 6], [3, 7]),
}
# Ride accents per eighth, cycled over the bar: two colours per bar kind.
RIDE = [[81, 54, 68, 73], [84, 56, 72, 60], [78, 60, 66, 75, 82, 55, 70, 64],
        [87, 52, 74, 58, 80, 57, 69, 62]]
KICK = [101, 111, 96, 108, 92, 104, 116, 88]


def groove(meter, kick, stick, hats, ride, ride_skip=(), crash_vel=None, toms=()):
    n = EIGHTHS[meter]
    bar = n * E
    notes = []
    for i in range(1, n + 1):
        t = (i - 1) * E
        if i in kick:
            notes.append(note(t, E, "23", kick[i]))
        if i in stick:
            notes.append(note(t, E, "25", 0x54))
        if i in hats:
            notes.append(note(t, E, "2C", 0x2B))
        if crash_vel and i == 1:
            notes.append(note(0, bar, "31", crash_vel))
        if i not in ride_skip:
            notes.append(note(t, E, "33", ride[(i - 1) % len(ride)]))
        for eighth, drum, vel in toms:
            if eighth == i:
                notes.append(note(t, E, drum, vel))
    notes.sort(key=lambda x: x[0])
    return encode(notes, bar, DRUMS)


def kicks(positions, offset):
    return {p: KICK[(offset + j) % len(KICK)] for j, p in enumerate(positions)}


# Fills of the last bars: (eighth, drum, velocity); High Floor Tom 2B, Low Tom 2D.
FILLS = {
    "24": [[(2, "2B", 100), (4, "2D", 94)]],
    "34": [[(4, "2B", 100), (5, "2B", 100), (6, "2D", 94)], [(2, "2D", 100), (4, "2B", 100), (6, "2D", 94)]],
    "44": [[(5, "2B", 100), (6, "2B", 100), (7, "2D", 94)], [(2, "2B", 100), (4, "2D", 100), (6, "2B", 100), (7, "2D", 94)]],
    "38": [[(2, "2B", 100), (3, "2D", 94)], [(2, "2D", 100)]],
    "58": [[(4, "2B", 100), (5, "2D", 94)], [(2, "2B", 100), (3, "2D", 100), (5, "2D", 94)]],
    "78": [[(5, "2B", 100), (6, "2B", 100), (7, "2D", 94)], [(2, "2D", 100), (4, "2B", 100), (6, "2D", 94), (7, "2D", 100)]],
}


def grooves(t):
    for m in METERS:
        kick_a, kick_b, stick_a, stick_b, hats = MIDDLE[m]
        counts = 2 if m in ("44", "78") else 1
        for letter, kick, stick, off in (("A", kick_a, stick_a, 0), ("B", kick_b, stick_b, 3)):
            t.set("grooves", m + "middle" + letter, [
                groove(m, kicks(kick, off + 2 * a), stick, hats, RIDE[(a * 2 + (letter == "B")) % 4])
                for a in range(counts)])
        crash = 0x40 if m == "44" else 0x3C
        skip = (1,) if m not in ("24", "34") else ()
        t.set("grooves", m + "first", [groove(m, kicks(kick_a, 1), stick_a, hats, RIDE[2], skip, crash)])
        last_stick = [2] if m == "24" else stick_b
        t.set("grooves", m + "last", [
            groove(m, kicks(kick_a, 4 + j), last_stick, hats, RIDE[3 - j], toms=fill)
            for j, fill in enumerate(FILLS[m])])
    t.quote("grooves", "24middleA", 1, "00 99 23 65 00 25 54 00 33 51 81 70 89 23 00 00 25 00 00 33 00 00 99 33 36 81 70 89 33 00 00 99 2C 2B 00 33 44 81 70 89 2C 00 00 33 00 00 99 23 6F 00 25 54 00 33 49 81 70 89 23 00 00 25 00 00 33 00")
    t.quote("grooves", "24middleB", 1, "00 99 23 7A 00 33 51 81 70 89 23 00 00 33 00 00 99 33 36 81 70 89 33 00 00 99 25 54 00 2C 2B 00 33 44 81 70 89 25 00 00 2C 00 00 33 00 00 99 23 52 00 33 49 81 70 89 23 00 00 33 00")


def bossa_nova():
    t = Table()
    t.groups(ROOT_SET)
    rhythms(t)
    touch_entries(t.entries, comping_touch(240))
    lines(t)
    grooves(t)
    return t
