"""Ballad Even, Ballad Melodic and Long Notes: the slow straight-eighth family.

Shared by the three styles:
- bass: half notes on roots and fifths low in the register (C1 root, C2 and C3
  octaves, the fifth below C2 in the fifth groups), velocity 100 and 101 on
  the later notes of three-beat figures;
- drums: a soft pulse, Acoustic Bass Drum 25 with Low Floor Tom 70 (69 on
  even beats) on every beat, Pedal Hi-Hat 50 on the even beats; middle bars
  add now and then one or two off-beat hand claps (50), first bars a Crash
  Cymbal 1 (40) held for the bar, last bars an open hi-hat in place of the
  last hi-hat and a clap on the last sixteenth.
Comping:
- Ballad Even: the voicing rolled from the top down one tick apart (102),
  held; some entries move to a second voicing (rolled the same way, 97 or 102)
  or re-strike inner voices one after another; the short codes re-strike from
  a chord struck together.
- Ballad Melodic: a chord (whole, upper three, lower three, top voice, inner
  voice m4, or an upward roll 20 ticks apart) and then single voices or the
  upper trio struck again on eighths so that the top line moves; a note ends
  at the end of its entry or 20 ticks before the next stroke of its voice;
  many longer entries change to the second voicing.
- Long Notes: the Ballad Even rolls held, nothing else; one entry per key.
"""
from midi_text import BASS, DRUMS, E, HARMONY, Q, S, Table, encode, hexv, note, silent, voices

ROOT_SET = [
    ("root", ["7b9", "7#9", "7#9#11", "7b9#11", "7b9#9"]),
    ("root#5", ["+", "^7#5", "7#5", "9#5", "7#9#5", "-#5"]),
    ("root5", ["maj", "5", "2", "add9", "sus", "-", "^7", "-7", "7", "7sus", "^9", "^13", "6",
               "69", "^7#11", "^9#11", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11", "9",
               "7#11", "9#11", "13", "13#11", "13b9", "13#9", "7b9sus", "7susadd3", "9sus",
               "13sus", "7b13sus", "7b9b13"]),
    ("rootb5", ["o", "o7", "h7", "h9", "7alt"]),
]
ROOT_GROUPS = ["root", "root#5", "root5", "rootb5"]
SPANS = {"1": Q, "151": 720, "152": 720, "2": 2 * Q, "3": 3 * Q, "4": 4 * Q}
CODES = ["1", "151", "152", "2", "3", "4"]
# The fifth below C2 that each group plays in place of the root group's C2.
LOW_FIFTH = {"root": "R24", "root#5": "R20", "root5": "R1F", "rootb5": "R1E"}
M = voices("m")
QV = voices("q")


def h(notes, span):
    return encode(notes, span, HARMONY)


def down_roll(vs, start, end, vel, gaps=(1, 1, 1, 1)):
    """vs bottom to top, rolled from the top voice down."""
    out, t = [], start
    for i, v in enumerate(reversed(vs)):
        out.append(note(t, end - t, v, vel))
        if i < 4:
            t += gaps[i]
    return out


def plain_roll(span):
    return h(down_roll(M, 0, span, 0x66), span)


def final_roll():
    return h(down_roll(M, 0, 1944, 0x66, (5, 6, 8, 5)), 1944)


def harmony_silences(t, final_n=1920):
    t.set("rhythms", "0n", [silent(final_n, "32", HARMONY)])
    for code in CODES:
        t.set("rhythms", code + "n", [silent(SPANS[code], "32", HARMONY)])


# ---- Ballad Even comping -------------------------------------------------

def restrike(span, first, strikes, vel0=0x66):
    """`first`: "roll" or "struck"; strikes: (tick, voice, velocity) re-struck
    one after another, each voice sounding up to its next stroke."""
    starts = {v: 0 for v in M}
    vels = {v: vel0 for v in M}
    if first == "roll":
        starts = {v: 4 - i for i, v in enumerate(M)}
    notes = []
    for tick, v, vel in strikes:
        notes.append(note(starts[v], tick - starts[v], v, vels[v]))
        starts[v], vels[v] = tick, vel
    order = list(reversed(M)) if first == "roll" else M
    head = [note(starts[v], span - starts[v], v, vels[v]) for v in order]
    return h(_ordered(notes + head), span)


def _ordered(notes):
    return sorted(notes, key=lambda n: n[0])


def with_second(span, q_start, vel, strikes=()):
    """The first voicing rolled (inner voices maybe struck again), let go 4
    ticks before q_start, where the second voicing is rolled from the top."""
    starts = {v: 4 - i for i, v in enumerate(M)}
    vels = {v: 0x66 for v in M}
    notes = []
    for tick, v, svel in strikes:
        notes.append(note(starts[v], tick - starts[v], v, vels[v]))
        starts[v], vels[v] = tick, svel
    notes += [note(starts[v], q_start - 4 - starts[v], v, vels[v]) for v in reversed(M)]
    return h(_ordered(notes + down_roll(QV, q_start, span, vel)), span)


def ballad_even_rhythms(t):
    t.set("rhythms", "0", [final_roll()])
    t.set("rhythms", "1", [plain_roll(Q)] * 3 + [
        restrike(Q, "struck", [(120, "m2", 0x66), (240, "m3", 0x66), (360, "m4", 0x66)]),
        restrike(Q, "struck", [(240, "m5", 0x5A), (360, "m3", 0x55)]),
    ])
    short = [plain_roll(720)] * 3 + [
        restrike(720, "struck", [(240, "m4", 0x5A), (480, "m3", 0x55)]),
        restrike(720, "struck", [(120, "m5", 0x5F), (240, "m4", 0x5A), (360, "m3", 0x55)]),
    ]
    t.set("rhythms", "151", short)
    t.set("rhythms", "152", short)
    t.set("rhythms", "2", [plain_roll(960)] * 3 + [
        with_second(960, 480, 0x61),
        restrike(960, "roll", [(480, "m4", 0x5F), (720, "m3", 0x5A)]),
    ])
    t.set("rhythms", "3", [
        plain_roll(1440),
        with_second(1440, 958, 0x61),
        with_second(1440, 720, 0x66),
        restrike(1440, "roll", [(960, "m4", 0x5F), (1080, "m3", 0x5A), (1200, "m2", 0x55)]),
    ])
    t.set("rhythms", "4", [plain_roll(1920)] * 2 + [
        with_second(1920, 480, 0x61),
        with_second(1920, 1680, 0x66),
        with_second(1920, 1438, 0x61),
        with_second(1920, 720, 0x61, [(480, "m4", 0x5F)]),
        restrike(1920, "roll", [(960, "m5", 0x5F), (1200, "m4", 0x5A), (1440, "m3", 0x55)]),
    ])
    harmony_silences(t)
    t.quote("rhythms", "2", 1, "00 90 m5 66 01 90 m4 66 01 90 m3 66 01 90 m2 66 01 90 m1 66 87 3C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "1", 4, "00 90 m1 66 00 m2 66 00 m3 66 00 m4 66 00 m5 66 78 80 m2 00 00 90 m2 66 78 80 m3 00 00 90 m3 66 78 80 m4 00 00 90 m4 66 78 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "3", 2, "00 90 m5 66 01 90 m4 66 01 90 m3 66 01 90 m2 66 01 90 m1 66 87 36 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 04 90 q5 61 01 90 q4 61 01 90 q3 61 01 90 q2 61 01 90 q1 61 83 5E 80 q1 00 00 q2 00 00 q3 00 00 q4 00 00 q5 00")


# ---- Ballad Melodic comping ----------------------------------------------

START_VOICES = {"whole": M, "upper": M[2:], "lower": M[:3], "top": M[4:], "m4": M[3:4],
                "roll": M}


def melodic(span, start, moves, change=None, vel=0x64, q_roll=False):
    """start: a START_VOICES name; moves: (eighth, voices) struck on that eighth;
    change: the eighth from which the second voicing sounds (first struck whole,
    rolled upward when q_roll). Each voice sounds until 20 ticks before its next
    stroke, else to the end of the entry (or of the first voicing)."""
    strokes = {}  # voice -> list of onsets
    order = []

    def strike(tick, v):
        if (tick, v) in order:
            return
        strokes.setdefault(v, []).append(tick)
        order.append((tick, v))

    for i, v in enumerate(START_VOICES[start]):
        strike(20 * i if start == "roll" else 0, v)
    change_tick = None if change is None else change * E
    if start in ("top", "m4"):
        # a single voice first, the rest of the chord an eighth later
        moves = [(1, [v for v in M if v not in START_VOICES[start]])] + list(moves)
    for eighth, vs in moves:
        tick = eighth * E
        for v in vs:
            if change_tick is not None and tick >= change_tick:
                v = "q" + v[1]
            strike(tick, v)
    if change_tick is not None:
        for i, v in enumerate(QV):
            strike(change_tick + (20 * i if q_roll else 0), v)
    notes = []
    for tick, v in sorted(order, key=lambda o: o[0]):
        onsets = sorted(set(strokes[v]))
        later = [o for o in onsets if o > tick]
        if later:
            end = later[0] - 20
        elif v.startswith("m") and change_tick is not None and tick < change_tick:
            end = change_tick - 20
        else:
            end = span
        notes.append(note(tick, end - tick, v, vel))
    return h(notes, span)


# Top-line motions: which voices are struck again on which eighth of the chord.
MOTIONS_2 = [
    [(3, ["m5"])], [(2, ["m4"])], [(1, ["m5"]), (3, ["m4"])], [(2, ["m5"]), (3, ["m4"])],
    [(1, ["m4"]), (2, ["m5"])], [(3, ["m3", "m4", "m5"])], [(2, ["m3"])],
]
MOTIONS_3 = [
    [(3, ["m5"]), (4, ["m4"])], [(2, ["m5"]), (4, ["m4"])], [(1, ["m4"]), (3, ["m5"])],
    [(3, ["m3", "m4", "m5"])], [(2, ["m5"]), (3, ["m4"]), (5, ["m5"])], [(4, ["m5"])],
    [(1, ["m5"]), (2, ["m4"]), (4, ["m3"])], [(5, ["m4"])], [(3, ["m4"]), (5, ["m5"])],
]
MOTIONS_4 = [
    [(3, ["m5"]), (4, ["m4"])], [(2, ["m5"]), (4, ["m4"]), (6, ["m5"])],
    [(4, ["m3", "m4", "m5"]), (6, ["m5"])], [(1, ["m4"]), (3, ["m5"]), (5, ["m4"])],
    [(2, ["m4"]), (5, ["m5"])], [(3, ["m5"]), (6, ["m4"]), (7, ["m5"])],
    [(4, ["m5"]), (5, ["m4"])], [(2, ["m3", "m4", "m5"]), (6, ["m4"])],
    [(1, ["m5"]), (2, ["m4"]), (3, ["m3"])], [(5, ["m5"]), (6, ["m4"])],
    [(3, ["m4"]), (6, ["m5"])],
]


def melodic_list(span, plan, motions):
    """plan: (start, motion index or None, change eighth or None, q_roll)."""
    out = []
    for start, motion, change, q_roll in plan:
        moves = [] if motion is None else motions[motion]
        if change is not None:
            moves = [mv for mv in moves if mv[0] < change]
        out.append(melodic(span, start, moves, change, 0x64, q_roll))
    return out


def ballad_melodic_rhythms(t):
    t.set("rhythms", "0", [h(
        [note(0, 1760, "m1", 0x6E), note(0, 1840, "m5", 0x6E), note(20, 1760, "m2", 0x6E),
         note(20, 1800, "m4", 0x6E), note(40, 1760, "m3", 0x6E)]
        + [note(1880 + 20 * i, 3640 - 1880 - 20 * i, v, 0x50) for i, v in enumerate(QV)],
        3640)])
    # (the whole voicing released one voice every 20 ticks from 1760: m1, m2, m3, m4, m5)
    t.set("rhythms", "1", [melodic(Q, "whole", [], vel=0x6E)] * 3 + [
        melodic(Q, "roll", [], vel=0x6E)])
    short = [melodic(720, "whole", [], vel=0x6E)] * 3 + [
        melodic(720, "roll", [], vel=0x6E),
        melodic(720, "upper", [(1, ["m1", "m2"])], vel=0x6E),
        melodic(720, "whole", [(1, ["m5"]), (2, ["m4"])], vel=0x6E)]
    t.set("rhythms", "151", short)
    t.set("rhythms", "152", short)
    plan2 = [("whole", None, None, False), ("whole", 0, None, False), ("whole", 1, None, False),
             ("whole", 2, None, False), ("whole", 3, None, False), ("whole", 4, None, False),
             ("whole", 5, 2, False), ("whole", 6, None, False),
             ("upper", None, None, False), ("upper", 1, None, False),
             ("lower", 0, None, False), ("top", 1, 3, False), ("roll", 0, None, False)]
    t.set("rhythms", "2", melodic_list(960, plan2, MOTIONS_2))
    plan3 = [("whole", None, None, False), ("whole", 0, None, False), ("whole", 1, None, False),
             ("whole", 2, None, False), ("whole", 3, None, False), ("whole", 4, None, False),
             ("whole", 5, None, False), ("whole", 6, None, False),
             ("whole", None, 2, False), ("whole", 0, 4, False), ("whole", 2, 3, False),
             ("whole", 6, 5, False), ("whole", 1, 3, True), ("whole", 8, 4, False),
             ("whole", 4, 5, False),
             ("upper", 0, None, False), ("upper", 2, 4, False), ("upper", 5, None, False),
             ("lower", 1, 4, False), ("top", 6, None, False), ("m4", 2, None, False),
             ("m4", 7, 3, False), ("roll", 3, 4, False)]
    texts3 = melodic_list(1440, plan3, MOTIONS_3)
    # Two figures stand twice in the list, so they come round more often.
    texts3 = texts3[:3] + [texts3[1]] + texts3[3:8] + [texts3[7]] + texts3[8:]
    t.set("rhythms", "3", texts3)
    plan4 = [("whole", None, None, False), ("whole", 0, None, False), ("whole", 1, None, False),
             ("whole", 2, None, False), ("whole", 3, None, False), ("whole", 4, None, False),
             ("whole", 5, None, False), ("whole", 6, None, False), ("whole", 7, None, False),
             ("whole", 8, None, False), ("whole", 0, 5, False), ("whole", 1, 3, False),
             ("whole", 2, 4, False), ("whole", 3, 4, False), ("whole", 4, 2, False),
             ("whole", 5, 5, False), ("whole", 6, 5, False), ("whole", 9, 3, True),
             ("whole", 10, 5, False),
             ("upper", 0, 4, False), ("upper", 1, None, False), ("upper", 3, None, False),
             ("lower", 2, None, False), ("lower", 4, 4, False), ("top", 6, 3, False),
             ("m4", 7, 5, False), ("roll", 10, None, False)]
    t.set("rhythms", "4", melodic_list(1920, plan4, MOTIONS_4))
    harmony_silences(t, final_n=3840)
    t.quote("rhythms", "1", 4, "00 90 m1 6E 14 90 m2 6E 14 90 m3 6E 14 90 m4 6E 14 90 m5 6E 83 10 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "2", 9, "00 90 m3 64 00 m4 64 00 m5 64 83 4C 80 m3 00 14 90 m1 64 00 m2 64 00 m3 64 83 60 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "4", 2, "00 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 85 3C 80 m5 00 14 90 m5 64 83 4C 80 m4 00 14 90 m4 64 85 50 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")


# ---- Long Notes comping ----------------------------------------------------

def long_notes_rhythms(t):
    t.set("rhythms", "0", [final_roll()])
    for code in CODES:
        t.set("rhythms", code, [plain_roll(SPANS[code])])
    harmony_silences(t)
    t.quote("rhythms", "4", 1, "00 90 m5 66 01 90 m4 66 01 90 m3 66 01 90 m2 66 01 90 m1 66 8E 7C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")


# ---- bass ------------------------------------------------------------------

def b(figure, vel_after=None):
    """figure: (token, ticks) in a row from 0; vel_after sets the velocity of
    every note after the first."""
    notes, t = [], 0
    for i, (token, ticks) in enumerate(figure):
        vel = 0x64 if i == 0 or vel_after is None else vel_after
        notes.append(note(t, ticks, token, vel))
        t += ticks
    return encode(notes, t, BASS)


def bass_silences(t):
    for code in CODES:
        t.set("lines", code + "n", [silent(SPANS[code], "24", BASS)])


def ballad_lines(t):
    t.set("lines", "0", [b([("R18", 1920)])])
    for code in ["1", "151", "152"]:
        for g in ROOT_GROUPS:
            t.set("lines", code + g, [b([("R18", SPANS[code])])])
    for g in ROOT_GROUPS:
        f = LOW_FIFTH[g]
        held2 = b([("R18", 960)])
        two = [held2, b([("R24", 720), ("R24", 240)])]
        if g == "root5":
            two = [held2, held2, two[1]]
        t.set("lines", "2" + g, two)
        t.set("lines", "3" + g, [
            b([("R18", 1440)]),
            b([("R18", 960), (f, 480)], 0x65),
            b([("R18", 720), ("R18", 240), (f, 480)], 0x65),
        ])
        if g == "root":
            four = [[("R18", 960), ("R24", 960)], [("R24", 960), ("R18", 960)],
                    [("R18", 960), ("R24", 480), ("R18", 480)],
                    [("R24", 960), ("R30", 720), ("R24", 240)]]
        else:
            four = [[("R18", 960), (f, 960)], [("R24", 960), ("R18", 960)],
                    [("R18", 960), ("R18", 960)], [("R18", 960), (f, 480), ("R24", 480)],
                    [("R24", 960), (f, 720), ("R24", 240)]]
        t.set("lines", "4" + g, [b(x) for x in four])
    bass_silences(t)


def long_notes_lines(t):
    t.set("lines", "0", [b([("R18", 1920)])])
    for code in CODES:
        for g in ROOT_GROUPS:
            t.set("lines", code + g, [b([("R18", SPANS[code])])])
    bass_silences(t)


# ---- drums -----------------------------------------------------------------

BAR = {"24": 960, "34": 1440, "44": 1920, "38": 720, "58": 1200, "78": 1680}
METERS = ["24", "34", "44", "38", "58", "78"]
PULSE = {"24": [(0, 480), (480, 480)], "34": [(0, 480), (480, 480), (960, 480)],
         "44": [(0, 480), (480, 480), (960, 480), (1440, 480)], "38": [(0, 720)],
         "58": [(0, 720), (720, 480)], "78": [(0, 480), (480, 480), (960, 480), (1440, 240)]}
HIHAT = {"24": [480], "34": [480], "44": [480, 1440], "38": [], "58": [720], "78": [480, 1440]}
# Off-beat hand claps of the middle bars: (tick, length) sets, one per alternative.
CLAPS = {
    "24": [[(720, 240)], [(840, 120)], [(240, 240), (720, 240)]],
    "34": [[(1200, 240)], [(720, 240)], [(1320, 120)], [(240, 240), (1200, 240)],
           [(720, 240), (1320, 120)]],
    "44": [[(1680, 240)], [(720, 240)], [(1200, 240)], [(1800, 120)], [(720, 240), (1680, 240)],
           [(240, 240), (1200, 240)], [(1320, 120), (1680, 240)], [(1200, 240), (1800, 120)]],
    "38": [[(480, 240)], [(240, 240)], [(600, 120)]],
    "58": [[(1080, 120)]],
    "78": [[(1200, 240)], [(720, 240)], [(1560, 120)], [(240, 240), (1200, 240)],
           [(720, 240), (1560, 120)]],
}
PLAIN_MIDDLES = {"24": 2, "34": 3, "44": 3, "38": 1, "58": 3, "78": 2}


def pulse(meter, crash=False, claps=(), last=False):
    notes = []
    hats = HIHAT[meter]
    for i, (tick, ticks) in enumerate(PULSE[meter]):
        notes.append(note(tick, ticks, "23", 0x19))
        notes.append(note(tick, ticks, "29", 0x46 if i % 2 == 0 else 0x45))
        if i == 0 and crash:
            notes.append(note(0, BAR[meter], "31", 0x28, 0x40))
        if tick in hats:
            open_hat = last and tick == hats[-1]
            notes.append(note(tick, ticks, "2E" if open_hat else "2C", 0x28 if open_hat else 0x32))
    for tick, ticks in claps:
        notes.append(note(tick, ticks, "27", 0x32, 0x40))
    notes.sort(key=lambda n: n[0])
    return encode(notes, BAR[meter], DRUMS)


def last_claps(meter):
    if meter == "78":
        return []
    if meter == "38":
        return [(480, 240)]
    return [(BAR[meter] - S, S)]


def ballad_grooves(t):
    for m in METERS:
        t.set("grooves", m + "first", [pulse(m, crash=True)])
        t.set("grooves", m + "middle",
              [pulse(m)] * PLAIN_MIDDLES[m] + [pulse(m, claps=c) for c in CLAPS[m]])
        t.set("grooves", m + "last", [pulse(m, claps=last_claps(m), last=True)])
    t.quote("grooves", "24middle", 1, "00 99 23 19 00 29 46 83 60 89 23 00 00 29 00 00 99 23 19 00 29 45 00 2C 32 83 60 89 23 00 00 29 00 00 2C 00")
    t.quote("grooves", "24last", 1, "00 99 23 19 00 29 46 83 60 89 23 00 00 29 00 00 99 23 19 00 29 45 00 2E 28 82 68 99 27 32 78 89 23 00 00 27 40 00 29 00 00 2E 00")
    t.quote("grooves", "38middle", 1, "00 99 23 19 00 29 46 85 50 89 23 00 00 29 00")


def long_notes_grooves(t):
    for m in METERS:
        t.set("grooves", m + "first", [pulse(m, crash=True)])
        t.set("grooves", m + "middle", [pulse(m)])
        t.set("grooves", m + "last", [pulse(m)])
    t.quote("grooves", "24middle", 1, "00 99 23 19 00 29 46 83 60 89 23 00 00 29 00 00 99 23 19 00 29 45 00 2C 32 83 60 89 23 00 00 29 00 00 2C 00")
    t.quote("grooves", "38first", 1, "00 99 23 19 00 29 46 00 31 28 85 50 89 23 00 00 29 00 00 31 40")


def shared_bass_quotes(t):
    t.quote("lines", "4root5", 1, "00 91 R18 64 87 40 81 R18 00 00 91 R1F 64 87 40 81 R1F 00")
    t.quote("lines", "3root5", 3, "00 91 R18 64 85 50 81 R18 00 00 91 R18 65 81 70 81 R18 00 00 91 R1F 65 83 60 81 R1F 00")
    t.quote("lines", "2root", 2, "00 91 R24 64 85 50 81 R24 00 00 91 R24 64 81 70 81 R24 00")


def ballad_even():
    t = Table()
    t.groups(ROOT_SET)
    ballad_even_rhythms(t)
    ballad_lines(t)
    shared_bass_quotes(t)
    ballad_grooves(t)
    return t


def ballad_melodic():
    t = Table()
    t.groups(ROOT_SET)
    ballad_melodic_rhythms(t)
    ballad_lines(t)
    shared_bass_quotes(t)
    ballad_grooves(t)
    return t


def long_notes():
    t = Table()
    t.groups(ROOT_SET)
    long_notes_rhythms(t)
    long_notes_lines(t)
    t.quote("lines", "3root5", 1, "00 91 R18 64 8B 20 81 R18 00")
    t.quote("lines", "2n", 1, "00 91 24 00 87 40 81 24 00")
    long_notes_grooves(t)
    return t
