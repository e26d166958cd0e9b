"""Afro 12/8: every beat divided in three (triplet eighths of 160 ticks).

Comping: block chords on the triplet grid, never ahead of the beat (written
160 ticks early: pattern time 160 is the beat); short strokes answered on the
second triplet eighth, two broken chords (m1 with m5 on the beat, then m2, m3,
m4), seven entries moving to the second voicing; a rest is filled to the end
with a silent D3 at velocity 1. Bass: root first, then root, fifth and octave
in triplet figures, among them the half-note triplet and pushes on the second
or third triplet eighth. Drums: the 12/8 bell pattern on the ride bell over a
bass drum on every beat, hi-hat foot on 2 (and 4), cross-stick and tom
accents; first bars a crash, last bars the grooves themselves or a tom fill.
"""
from midi_text import BASS, DRUMS, HARMONY, Table, encode, note, silent, voices
from ballads import ROOT_GROUPS, ROOT_SET

M = voices("m")
QV = voices("q")
T3 = 160


def tick(beat, third):
    """Pattern time of a triplet eighth (both from 1) in the comping."""
    return 160 + (beat - 1) * 480 + (third - 1) * T3


def comp(strokes, span, fill_from=None):
    """strokes: (start, ticks, "m" or "q"); fill_from: a silent D3 (velocity
    1) from there to the end."""
    notes = []
    for start, ticks, which in strokes:
        notes += [note(start, ticks, v, 0x6E) for v in (QV if which == "q" else M)]
    if fill_from is not None:
        notes.append(note(fill_from, span - fill_from, "32", 1))
    notes.sort(key=lambda n: n[0])
    return encode(notes, span, HARMONY)


def broken(start):
    """m1 and m5 on the beat, m2, m3 and m4 on the next triplet eighths."""
    end = start + 4 * T3
    return [note(start, end - start, "m1", 0x6E), note(start, end - start, "m5", 0x6E),
            note(start + T3, end - start - T3, "m2", 0x6E),
            note(start + 2 * T3, end - start - 2 * T3, "m3", 0x6E),
            note(start + 3 * T3, T3, "m4", 0x6E)]


def rhythms(t):
    t.set("rhythms", "0", [comp([(160, 3840, "m")], 4000)])
    roll = [("m5", 0), ("m4", 29), ("m3", 66), ("m2", 110), ("m1", 160)]
    t.set("rhythms", "0n", [encode([note(at, 1920 - at, v, 1) for v, at in roll], 1920, HARMONY)])
    t.set("rhythms", "1", [comp([(160, 160, "m")], 480, 320)])
    t.set("rhythms", "151", [comp([(160, 160, "m")], 960, 320), comp([(160, 320, "m"), (640, 320, "m")], 960)])
    t.set("rhythms", "152", [comp([(0, 480, "m")], 480), comp([(0, 160, "m"), (320, 160, "m")], 480)])
    t.set("rhythms", "2", [
        comp([(160, 800, "m")], 960),
        comp([(640, 160, "m"), (800, 160, "m")], 960),
        comp([(160, 320, "m"), (640, 320, "m")], 960),
        comp([(160, 160, "m"), (480, 160, "m"), (800, 160, "m")], 960),
        comp([(160, 160, "m")], 960, 320),
    ])
    three = [
        comp([(160, 1280, "m")], 1440),
        encode(broken(160) + [note(800, 640, v, 0x6E) for v in QV], 1440, HARMONY),
        comp([(160, 320, "m"), (800, 640, "q")], 1440),
        comp([(160, 160, "m"), (480, 160, "q"), (960, 480, "m")], 1440),
        comp([(160, 320, "m"), (640, 160, "m"), (1120, 320, "m")], 1440),
        comp([(160, 160, "m"), (480, 160, "m"), (800, 160, "m"), (1120, 320, "m")], 1440),
        comp([(160, 160, "m")], 1440, 320),
        comp([(160, 480, "m"), (800, 160, "m"), (1120, 160, "m")], 1440, 1280),
        comp([(640, 320, "m"), (1120, 320, "m")], 1440),
    ]
    t.set("rhythms", "3", three)
    four = [
        comp([(160, 1760, "m")], 1920),
        encode(broken(160) + [note(1120, 800, v, 0x6E) for v in M], 1920, HARMONY),
        comp([(160, 320, "m"), (800, 1120, "q")], 1920),
        comp([(160, 160, "m"), (480, 160, "m"), (800, 160, "q"), (1120, 160, "q"), (1600, 320, "m")], 1920),
        comp([(160, 480, "m"), (960, 480, "q"), (1600, 320, "m")], 1920),
        comp([(160, 320, "m"), (800, 320, "q")], 1920, 1120),
        comp([(s, 160, "m") for s in (160, 480, 800, 1120, 1440, 1760)], 1920),
        comp([(160, 320, "m"), (640, 320, "m"), (1120, 320, "m"), (1600, 320, "m")], 1920),
        comp([(160, 160, "m")], 1920, 320),
        comp([(640, 160, "m"), (800, 160, "m"), (1600, 160, "m")], 1920, 1760),
    ]
    t.set("rhythms", "4", four)
    for code, span in (("1", 480), ("151", 960), ("152", 480), ("2", 960), ("3", 1440), ("4", 1920)):
        t.set("rhythms", code + "n", [silent(span, "32", HARMONY)])
    t.quote("rhythms", "2", 2, "85 00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "151", 1, "81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 32 01 85 00 80 32 00")
    t.quote("rhythms", "3", 2, "81 20 90 m1 6E 00 m5 6E 81 20 90 m2 6E 81 20 90 m3 6E 81 20 90 m4 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 00 90 q1 6E 00 q2 6E 00 q3 6E 00 q4 6E 00 q5 6E 85 00 80 q1 00 00 q2 00 00 q3 00 00 q4 00 00 q5 00")


# ---- bass ------------------------------------------------------------------

UPPER = {"root": "R30", "root5": "R2B", "root#5": "R2C", "rootb5": "R2A"}
BELOW = {"root": "R24", "root5": "R1F", "root#5": "R20", "rootb5": "R1E"}
SPAN = {"1": 480, "151": 800, "152": 640, "2": 960, "3": 1440, "4": 1920}


def run(items, soft_last=False):
    """items: (token, ticks) one after another; "R" is the root C2, "O" the
    octave, "U" the upper note of the group, "L" the fifth below."""
    notes, t = [], 0
    for i, (token, ticks) in enumerate(items):
        vel = 0x65 if soft_last and i == len(items) - 1 else 0x64
        notes.append(note(t, ticks, token, vel))
        t += ticks
    return encode(notes, t, BASS)


def lines(t):
    t.set("lines", "0", [run([("R18", 3840)])])
    for g in ROOT_GROUPS:
        R, O, U, L = "R24", "R30", UPPER[g], BELOW[g]
        for code in ("1", "151", "152"):
            t.set("lines", code + g, [run([(R, SPAN[code])])])
        t.set("lines", "2" + g, [run([(R, 960)]), run([(R, 480), (O, 480)]),
                                 run([(R, 320), (U, 320), (O, 320)])])
        if g == "root":
            t.set("lines", "3root", [
                run([(R, 960), (O, 480)], True), run([(R, 480), (O, 480), (R, 480)]),
                run([(R, 320), (O, 320), (O, 320), (R, 480)]), run([(R, 800), (O, 160), (O, 480)])])
            t.set("lines", "4root", [
                run([(R, 320), (O, 320), (O, 320)] * 2),
                run([(R, 960), (O, 160), (O, 320), (O, 160), (O, 320)]),
                run([(R, 960), (O, 960)]), run([(R, 480), (O, 480), (R, 480), (O, 480)]),
                run([(R, 800), (O, 160), (O, 480), (R, 480)])])
            continue
        three = [run([(R, 960), (O, 480)], True), run([(R, 960), (U, 480)], True),
                 run([(R, 480), (U, 480), (O, 480)]), run([(R, 320), (U, 320), (O, 320), (R, 480)]),
                 run([(R, 800), (U, 160), (O, 480)]),
                 run([(R, 480), (L, 320), (R, 160), (U, 480)])]
        t.set("lines", "3" + g, three if g == "root5" else three[:5])
        quarters = run([(R, 480), (U, 480), (O, 480), (U, 480)])
        t.set("lines", "4" + g, [
            run([(R, 320), (U, 320), (O, 320)] * 2),
            run([(R, 960), (O, 160), (O, 320), (O, 160), (O, 320)]),
            run([(R, 960), (U, 960)]), quarters, quarters,
            run([(R, 960), (U, 320), (O, 320), (U, 320)]),
            run([(R, 320), (U, 320), (O, 320), (R, 480), (L, 480)]),
            run([(R, 800), (U, 160), (O, 480), (U, 480)]),
            run([(R, 480), (L, 480), (R, 320), (U, 320), (O, 320)]),
            run([(R, 960), (L, 480), (U, 320), (O, 160)])])
    for code in ("1", "151", "152", "2", "3", "4"):
        t.set("lines", code + "n", [silent(SPAN[code], "24", BASS)])
    t.quote("lines", "2root5", 3, "00 91 R24 64 82 40 81 R24 00 00 91 R2B 64 82 40 81 R2B 00 00 91 R30 64 82 40 81 R30 00")
    t.quote("lines", "4root5", 1, "00 91 R24 64 82 40 81 R24 00 00 91 R2B 64 82 40 81 R2B 00 00 91 R30 64 82 40 81 R30 00 00 91 R24 64 82 40 81 R24 00 00 91 R2B 64 82 40 81 R2B 00 00 91 R30 64 82 40 81 R30 00")
    t.quote("lines", "4root5", 2, "00 91 R24 64 87 40 81 R24 00 00 91 R30 64 81 20 81 R30 00 00 91 R30 64 82 40 81 R30 00 00 91 R30 64 81 20 81 R30 00 00 91 R30 64 82 40 81 R30 00")


# ---- drums -----------------------------------------------------------------

BELL, KICK, PEDAL, STICK, LOW_TOM, FLOOR_TOM, CRASH = "35", "23", "2C", "25", "2D", "2B", "31"
THIRDS = {"24": 6, "34": 9, "44": 12}
# Middle bars, triplet eighths from 1: bell, bass drum, hi-hat foot, side
# stick, low tom, high floor tom.
MIDDLE = {
    "44": [([1, 3, 5, 6, 8, 10, 12], [1, 4, 7, 10], [4, 10], [3, 8], [6], [11, 12]),
           ([1, 3, 5, 7, 8, 10, 12], [1, 4, 7, 10, 12], [4, 10], [3], [6], [11])],
    "34": [([1, 3, 5, 7, 8], [1, 4, 7], [4], [3], [6], [9]),
           ([1, 3, 4, 5, 7, 9], [1, 4, 7], [4], [3], [6], [8, 9])],
    "24": [([1, 3, 5], [1, 4], [4], [3], [6], []),
           ([1, 3, 4, 6], [1, 4], [4], [], [2], [5])],
}
BELL_VELOCITIES = [62, 72, 75, 58, 68, 49, 70, 55, 66, 45, 64, 52]
TOM_VELOCITIES = {LOW_TOM: 87, FLOOR_TOM: 84}


def groove(meter, figure, downbeat=94, crash=None, cut_from=None, extra=(), accents=None):
    n = THIRDS[meter]
    bells, kicks, hats, sticks, lows, floors = figure
    limit = n + 1 if cut_from is None else cut_from
    hits = []
    for i, p in enumerate(bells):
        if p >= limit:
            continue
        nxt = bells[i + 1] if i + 1 < len(bells) else n + 1
        length = 2 if nxt - p >= 2 and p + 2 <= n + 1 else 1
        hits.append(((p - 1) * T3, length * T3, BELL, BELL_VELOCITIES[(p + i) % 12]))
    accents = accents or {}
    kicks = sorted(set(kicks) | set(accents))
    for i, p in enumerate(kicks):
        nxt = kicks[i + 1] if i + 1 < len(kicks) else n + 1
        ticks = min(3, nxt - p) * T3
        vel = accents.get(p, downbeat if p == 1 else 94)
        hits.append(((p - 1) * T3, ticks, KICK, vel))
    hits += [((p - 1) * T3, min(3, n + 1 - p) * T3, PEDAL, 64) for p in hats]
    hits += [((p - 1) * T3, T3, STICK, 70) for p in sticks if p < limit]
    hits += [((p - 1) * T3, T3, LOW_TOM, 87) for p in lows if p < limit]
    hits += [((p - 1) * T3, T3, FLOOR_TOM, 84) for p in floors if p < limit]
    if crash:
        hits.append((0, n * T3, CRASH, crash))
    hits += list(extra)
    notes = [note(a, b, d, v) for a, b, d, v in hits]
    notes.sort(key=lambda x: x[0])
    return encode(notes, n * T3, DRUMS)


def grooves(t):
    for m in ("24", "34", "44"):
        n = THIRDS[m]
        figures = MIDDLE[m]
        t.set("grooves", m + "first", [groove(m, figures[0], 114, 61 + n // 4)])
        t.set("grooves", m + "middle", [groove(m, f) for f in figures])
        start = n - 6 + 1
        floor_vels, low_vels = [64, 70, 81, 91, 102, 107], [60, 66, 77, 87, 98, 103]
        crescendo = []
        for i in range(6):
            at = (start - 1 + i) * T3
            crescendo += [(at, T3, FLOOR_TOM, floor_vels[i]), (at, T3, LOW_TOM, low_vels[i])]
        bare = ([], figures[0][1], figures[0][2], [], [], [])
        answer = [(0, LOW_TOM, 89), (1, LOW_TOM, 89), (2, FLOOR_TOM, 91), (3, FLOOR_TOM, 88)]
        answer_hits = [((start - 1 + i) * T3, T3, d, v) for i, d, v in answer]
        answer_kicks = {start + 4: 119, start + 5: 119}
        t.set("grooves", m + "last", [
            groove(m, figures[0]), groove(m, figures[1]),
            groove(m, bare, cut_from=n + 1, extra=crescendo),
            groove(m, figures[0], cut_from=start, extra=answer_hits, accents=answer_kicks),
        ])
    t.quote("grooves", "24middle", 1, "00 99 23 5E 00 35 3E 82 40 89 35 00 00 99 25 46 00 35 48 81 20 89 23 00 00 25 00 00 99 23 5E 00 2C 40 81 20 89 35 00 00 99 35 4B 81 20 99 2D 57 81 20 89 23 00 00 2C 00 00 2D 00 00 35 00")
    t.quote("grooves", "24last", 4, "00 99 23 5E 00 2D 59 81 20 89 2D 00 00 99 2D 59 81 20 89 2D 00 00 99 2B 5B 81 20 89 23 00 00 2B 00 00 99 23 5E 00 2B 58 00 2C 40 81 20 89 23 00 00 2B 00 00 99 23 77 81 20 89 23 00 00 99 23 77 00 35 31 81 20 89 23 00 00 2C 00 00 35 00")


def afro_128():
    t = Table()
    t.groups(ROOT_SET)
    rhythms(t)
    lines(t)
    grooves(t)
    return t
