"""Even 16ths: a straight sixteenth-note groove.

Comping (written an eighth early: sixteenth 2 is the beat): the voicing on,
before or after the beat; split voicings whose second part joins later;
changes to the second voicing; arpeggios up or down, on sixteenths or in
160/320-tick steps; re-strikes of single voices, each voice let go 20 ticks
before it is struck again (the first voicing one sixteenth before the second).
Bass: the rhythm tables below, on root and octaves, with the fifth in chords
with a perfect fifth; the lighter "p" set for the first and last chorus.
Drums: a Hi Bongo on every sixteenth, ten accent patterns (one velocity per
sixteenth, 11 the ghost level), each with its own snare and bass drum; accent
grooves of bass drum with crash or open hi-hat; the "p" set is the hand drum
alone, 10 softer, with High Tom strokes and cymbal openings.
"""
from midi_text import BASS, DRUMS, HARMONY, S, Table, encode, note, silent, voices

M = voices("m")
QV = voices("q")
GROUPS = [
    ("root", ["7b9", "7#9", "7#9#11", "7b9#11", "7b9#9", "+", "^7#5", "7#5", "9#5", "7#9#5", "o",
              "o7", "h7", "h9", "7alt", "-#5"]),
    ("root5", ["maj", "5", "2", "add9", "sus", "-", "^7", "-7", "7", "7sus", "^9", "^13", "6",
               "69", "^7#11", "^9#11", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11", "9",
               "7#11", "9#11", "13", "13#11", "13b9", "13#9", "7b9sus", "7susadd3", "9sus",
               "13sus", "7b13sus", "7b9b13"]),
]

# ---- bass ------------------------------------------------------------------

# code | rhythm | root cell | root5 cell   ("each" = every note on R18, R24, R30)
PLAIN = """
2 | 0+6 7+1 | each x2; R24-R30 | each x2; R24-R2B
2 | 0+4 4+4 | each; R24-R30; R30-R24 | each; R24-R2B; R24-R1F
2 | 0+4 5+1 6+2 | each; R24-R30-R30; R30-R30-R24 | each; R24-R2B-R2B; R24-R24-R1F
2 | 0+3 3+1 5+1 6+2 | each; R24-R30-R30-R24 | each; R24-R2B-R2B-R24
2 | 0+3 3+3 7+1 | | R24-R2B-R2B x2; R24-R1F-R1F
2 | 0+4 5+2 6+2 | | R24-R2B-R24
3 | 0+6 7+1 8+4 | each; R24-R30-R24 | each
3 | 0+4 4+4 9+1 10+2 | each; R24-R30-R30-R24; R30-R24-R30-R24 | each; R24-R2B-R2B-R24; R24-R1F-R1F-R24
3 | 0+4 5+1 6+4 10+2 | each; R24-R30-R30-R24 | each
3 | 0+6 7+1 9+1 10+2 | each; R24-R30-R30-R24 | each; R24-R2B-R2B-R24
3 | 0+3 3+1 5+1 6+3 9+3 | each; R24-R30-R30-R24-R30 | each; R24-R2B-R2B-R24-R2B
3 | 0+3 3+3 7+4 8+4 | R30-R30-R30-R24 | R24-R2B-R2B-R24
3 | 0+4 5+3 6+6 9+2 | R30-R30-R24-R30 |
3 | 0+3 3+3 7+1 8+3 11+1 | | R24-R2B-R2B-R24-R2B; R24-R1F-R1F-R24-R2B
3 | 0+4 5+1 6+3 9+3 | | R24-R2B-R2B-R2B; R24-R24-R1F-R24
3 | 0+4 5+6 6+5 11+1 | | R24-R2B-R24-R24
4 | 0+6 7+1 8+4 12+4 | each; R24-R30-R24-R30 | each; R24-R30-R24-R30
4 | 0+4 4+4 9+1 10+6 | each; R24-R30-R30-R24 | each; R24-R30-R30-R24; R24-R2B-R2B-R24; R24-R1F-R1F-R24
4 | 0+4 5+1 6+4 10+3 13+3 | each; R24-R30-R30-R24-R30 | each; R24-R30-R30-R24-R30
4 | 0+6 7+1 9+1 10+5 15+1 | each; R24-R30-R30-R24-R30 | each; R24-R30-R30-R24-R30; R24-R2B-R2B-R24-R2B
4 | 0+3 3+1 5+1 6+3 9+1 13+3 | each; R24-R30-R30-R24-R30-R30 | each; R24-R30-R30-R24-R30-R30
4 | 0+3 3+3 7+4 8+8 11+4 | R30-R30-R30-R24-R30 | R30-R30-R30-R24-R30
4 | 0+4 5+4 6+10 9+6 | R30-R30-R24-R30 | R30-R30-R24-R30
4 | 0+4 4+4 9+6 10+6 | R30-R24-R30-R24 | R30-R24-R30-R24
4 | 0+3 3+3 7+1 8+3 11+5 | | R24-R2B-R2B-R24-R2B; R24-R1F-R1F-R24-R2B
4 | 0+4 5+1 6+3 9+3 12+4 | | R24-R2B-R2B-R2B-R24; R24-R24-R1F-R24-R1F
4 | 0+3 3+1 5+1 6+3 9+5 14+2 | | R24-R2B-R2B-R24-R2B-R24
4 | 0+3 3+3 7+6 8+5 13+3 | | R24-R2B-R2B-R24-R2B
4 | 0+4 5+6 6+5 11+1 12+4 | | R24-R2B-R24-R24-R2B
"""
PRE = """
2 | 0+8 | each | each
2 | 0+6 7+1 | each | each
3 | 0+12 | each | each
3 | 0+10 11+1 | each | each
3 | 0+6 7+1 8+4 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
3 | 0+8 9+1 10+2 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
3 | 0+4 5+1 6+6 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
3 | 0+6 7+4 8+4 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
3 | 0+4 5+6 6+6 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
3 | 0+8 9+2 10+2 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
4 | 0+16 | each | each
4 | 0+14 15+1 | each | each
4 | 0+6 7+1 8+8 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
4 | 0+8 9+1 10+6 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
4 | 0+4 5+1 6+10 | each; R24-R24-R30; R30-R30-R24 | each; R24-R24-R2B; R24-R24-R1F
4 | 0+6 7+1 9+7 | each | each
4 | 0+6 7+8 8+8 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
4 | 0+4 5+10 6+10 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
4 | 0+8 9+6 10+6 | R30-R30-R24 | R24-R2B-R24; R30-R37-R30
"""
SPAN = {"1": 480, "151": 720, "152": 720, "2": 960, "3": 1440, "4": 1920}


def rhythm_text(rhythm, pitches, span):
    notes = []
    for item, pitch in zip(rhythm.split(), pitches):
        start, length = item.split("+")
        notes.append(note(int(start) * S, int(length) * S, pitch, 0x64))
    return encode(notes, span, BASS)


def rhythm_lists(table):
    out = {}
    for row in table.strip().split("\n"):
        code, rhythm, *cells = [c.strip() for c in row.split("|")]
        count = len(rhythm.split())
        for group, cell in zip(("root", "root5"), cells):
            key = code + group
            out.setdefault(key, [])
            for item in filter(None, [c.strip() for c in cell.split(";")]):
                times = 1
                if item.endswith(" x2"):
                    item, times = item[:-3], 2
                if item == "each":
                    texts = [rhythm_text(rhythm, [r] * count, SPAN[code])
                             for r in ("R18", "R24", "R30")]
                else:
                    texts = [rhythm_text(rhythm, item.split("-"), SPAN[code])]
                out[key] += texts * times
    return out


def lines(t):
    t.set("lines", "0", ["00 91 R24 64 9C 10 81 R24 00"])
    for pre in ("", "p"):
        for code in ("1", "151", "152"):
            for g in ("root", "root5"):
                t.set("lines", pre + code + g, [encode([note(0, SPAN[code], "R24", 0x64)],
                                                       SPAN[code], BASS)])
            t.set("lines", pre + code + "n", [silent(SPAN[code], "24", BASS)])
        lists = rhythm_lists(PRE if pre else PLAIN)
        for code in ("2", "3", "4"):
            for g in ("root", "root5"):
                t.set("lines", pre + code + g, lists[code + g])
            t.set("lines", pre + code + "n", [silent(SPAN[code], "24", BASS)])
    move(t, "lines", "2root5", "0+3 3+3 7+1", ["R24", "R2B", "R2B"], 960, 16)
    move(t, "lines", "p3root5", "0+6 7+4 8+4", ["R30", "R37", "R30"], 1440, 25)
    t.quote("lines", "0", 1, "00 91 R24 64 9C 10 81 R24 00")
    t.quote("lines", "2root", 1, "00 91 R18 64 85 50 81 R18 00 78 91 R18 64 78 81 R18 40")
    t.quote("lines", "2root5", 16, "00 91 R24 64 82 68 91 R2B 64 00 81 R24 00 82 68 81 R2B 00 78 91 R2B 64 78 81 R2B 40")
    t.quote("lines", "p3root5", 25, "00 91 R30 64 85 50 81 R30 40 78 91 R37 64 78 91 R30 64 82 68 81 R37 40 78 81 R30 00")


def move(t, table, key, rhythm, pitches, span, ordinal):
    """Moves a figure to the place its quoted text holds in the list."""
    texts = t.texts(table, key)
    text = rhythm_text(rhythm, pitches, span)
    texts.remove(text)
    texts.insert(ordinal - 1, text)
    t.set(table, key, texts)


# ---- comping ---------------------------------------------------------------

class Comp:
    """Strokes of one entry; a voice struck again is let go `gap` ticks before."""

    def __init__(self, span):
        self.span = span
        self.onsets = {}

    def strike(self, tick, vs):
        for v in vs:
            self.onsets.setdefault(v, []).append(tick)
        return self

    def text(self, gap=20, change=None):
        notes = []
        for v, ticks in self.onsets.items():
            ticks = sorted(ticks)
            for i, t in enumerate(ticks):
                if i + 1 < len(ticks):
                    end = ticks[i + 1] - gap
                elif v.startswith("m") and change is not None:
                    end = change - S
                else:
                    end = self.span
                notes.append(note(t, end - t, v, 0x6E))
        notes.sort(key=lambda n: (n[0], n[2]))
        return encode(notes, self.span, HARMONY)


def whole(span, s16):
    return Comp(span).strike(s16 * S, M).text()


def split(span, first, s16, rest, join16):
    return Comp(span).strike(s16 * S, first).strike(join16 * S, rest).text()


def second(span, s16, change16):
    return Comp(span).strike(s16 * S, M).strike(change16 * S, QV).text(change=change16 * S)


def arpeggio(span, start_tick, step, downward=False, steps=None):
    c = Comp(span)
    order = list(reversed(M)) if downward else M
    t = start_tick
    for i, v in enumerate(order):
        c.strike(t, [v])
        t += step if steps is None else steps[i % len(steps)]
    return c.text()


def restrike(span, s16, moves, gap=20):
    """The voicing at sixteenth s16, then single voices struck again."""
    c = Comp(span).strike(s16 * S, M)
    for at16, v in moves:
        c.strike(at16 * S, [v])
    return c.text(gap)


LOW, HIGH, LOW2, HIGH2, MID3 = M[:3], M[3:], M[:2], M[2:], M[2:]


def two_beat_list(span):
    return ([whole(span, 2), whole(span, 2), whole(span, 1), whole(span, 1), whole(span, 3),
             whole(span, 5), whole(span, 5)]
            + [split(span, HIGH, 2, LOW, 5), split(span, LOW, 1, HIGH, 5),
               split(span, HIGH2, 2, LOW2, 5), split(span, LOW, 3, HIGH, 5),
               split(span, HIGH2, 1, LOW2, 5), split(span, LOW, 2, HIGH, 5)]
            + [restrike(span, 2, [(5, "m5")]), restrike(span, 2, [(5, "m3")])])


def rhythms(t):
    t.set("rhythms", "0", ["81 48 90 m1 6E 00 m5 6E 14 90 m2 6E 00 m4 6E 14 90 m3 6E 8D 38 80 m1 00 14 80 m2 00 14 80 m3 00 14 80 m4 00 14 80 m5 00 28 90 q1 50 14 90 q2 50 14 90 q3 50 14 90 q4 50 14 90 q5 50 8D 10 80 q1 00 00 q2 00 00 q3 00 00 q4 00 00 q5 00"])
    t.set("rhythms", "0n", [silent(1920, "32", HARMONY)])
    t.set("rhythms", "1", [Comp(480).strike(240, M).text()])
    t.set("rhythms", "152", [Comp(480).strike(0, M).text()])
    t.set("rhythms", "2", two_beat_list(960))
    t.set("rhythms", "151", two_beat_list(960))
    span = 1440
    t.set("rhythms", "3", [
        whole(span, 2), whole(span, 2), whole(span, 1), whole(span, 1), whole(span, 3),
        whole(span, 5), whole(span, 5),
        split(span, LOW, 2, HIGH, 5), split(span, HIGH2, 2, LOW2, 7), split(span, HIGH, 1, LOW, 9),
        split(span, LOW, 3, HIGH, 7), split(span, HIGH2, 1, LOW2, 5), split(span, LOW, 2, HIGH, 9),
        second(span, 1, 9), second(span, 2, 9), second(span, 3, 9),
        arpeggio(span, 240, 160), arpeggio(span, 240, S), arpeggio(span, 240, S, True),
        arpeggio(span, 120, 2 * S), arpeggio(span, 240, 2 * S, True),
        restrike(span, 2, [(9, "m5"), (11, "m4")]), restrike(span, 2, [(5, "m5"), (7, "m4")]),
        restrike(span, 1, [(5, "m5"), (9, "m5")]), restrike(span, 3, [(7, "m3"), (9, "m4")]),
        restrike(span, 5, [(9, "m5"), (10, "m4"), (11, "m3")]),
        restrike(span, 2, [(6, "m4"), (10, "m5")]), restrike(span, 1, [(7, "m5"), (8, "m4")]),
        restrike(span, 2, [(4, "m5"), (8, "m5")], gap=12),
        restrike(span, 3, [(6, "m5"), (8, "m4"), (10, "m5")]), restrike(span, 5, [(8, "m3"), (11, "m5")]),
        restrike(span, 2, [(7, "m4"), (9, "m3"), (11, "m4")]), restrike(span, 1, [(6, "m3"), (10, "m4")], gap=34),
        restrike(span, 2, [(8, "m5"), (10, "m4"), (11, "m5")]),
    ])
    span = 1920
    q_list = [second(span, s, c) for s, c in ((2, 9), (1, 7), (2, 11), (3, 13), (1, 9), (2, 13),
                                                (5, 9), (2, 7), (3, 11), (1, 13), (5, 11), (7, 13), (3, 9))]
    t.set("rhythms", "4", [
        whole(span, 2), whole(span, 2), whole(span, 1), whole(span, 1), whole(span, 3),
        whole(span, 5), whole(span, 7)]
        + q_list + [
        split(span, LOW, 2, HIGH, 5), split(span, HIGH2, 2, LOW2, 7), split(span, HIGH, 1, LOW, 9),
        split(span, LOW, 3, HIGH, 11), split(span, HIGH2, 1, LOW2, 5), split(span, LOW, 2, HIGH, 9),
        split(span, HIGH, 2, LOW, 13),
        arpeggio(span, 240, 160), arpeggio(span, 240, 320, True), arpeggio(span, 240, S),
        arpeggio(span, 240, S, True), arpeggio(span, 120, 2 * S), arpeggio(span, 240, 2 * S, True),
        restrike(span, 2, [(9, "m5"), (11, "m4")]), restrike(span, 2, [(5, "m5"), (7, "m4")]),
        restrike(span, 1, [(5, "m5"), (9, "m5"), (13, "m4")]), restrike(span, 3, [(7, "m3"), (9, "m4")]),
        restrike(span, 5, [(9, "m5"), (10, "m4"), (11, "m3")]), restrike(span, 2, [(6, "m4"), (10, "m5")]),
        restrike(span, 1, [(7, "m5"), (8, "m4"), (15, "m5")]), restrike(span, 2, [(4, "m5"), (8, "m5"), (12, "m5")]),
        restrike(span, 3, [(6, "m5"), (8, "m4"), (10, "m5")]), restrike(span, 5, [(8, "m3"), (11, "m5")]),
        restrike(span, 2, [(7, "m4"), (9, "m3"), (11, "m4")]), restrike(span, 1, [(6, "m3"), (10, "m4")]),
        restrike(span, 2, [(8, "m5"), (10, "m4"), (11, "m5")]), restrike(span, 2, [(10, "m5"), (12, "m4"), (14, "m3")]),
        restrike(span, 3, [(9, "m5"), (13, "m5")]), restrike(span, 5, [(10, "m4"), (13, "m5")]),
        restrike(span, 2, [(6, "m5"), (12, "m4"), (13, "m5")]), restrike(span, 1, [(9, "m3"), (12, "m4"), (15, "m5")]),
        restrike(span, 2, [(11, "m5"), (14, "m4")], gap=12), restrike(span, 3, [(5, "m4"), (11, "m5")]),
        restrike(span, 2, [(7, "m5"), (8, "m4"), (12, "m3")]), restrike(span, 5, [(9, "m4"), (14, "m5")]),
        restrike(span, 2, [(13, "m5"), (14, "m4"), (15, "m3")]), pushed_restrike(span),
    ])
    for code, s in (("1", 480), ("151", 960), ("152", 480), ("2", 960), ("3", 1440), ("4", 1920)):
        t.set("rhythms", code + "n", [silent(s, "32", HARMONY)])
    t.quote("rhythms", "0", 1, t.texts("rhythms", "0")[0])
    t.quote("rhythms", "2n", 1, "00 90 32 00 87 40 80 32 00")
    t.quote("rhythms", "2", 8, "81 70 90 m4 6E 00 m5 6E 82 68 90 m1 6E 00 m2 6E 00 m3 6E 82 68 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "3", 22, "81 70 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 86 34 80 m5 00 14 90 m5 6E 81 5C 80 m4 00 14 90 m4 6E 78 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "3", 17, "81 70 90 m1 6E 81 20 90 m2 6E 81 20 90 m3 6E 81 20 90 m4 6E 81 20 90 m5 6E 84 30 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")


def pushed_restrike(span):
    """The voicing on the beat, the top voice struck again 20 ticks before
    sixteenth 8 (a push into beat 4)."""
    c = Comp(span).strike(240, M).strike(8 * S - 20, ["m5"])
    return c.text()


# ---- drums -----------------------------------------------------------------

SIXTEENTHS = {"24": 8, "34": 12, "44": 16, "38": 6, "58": 10, "78": 14}
METERS = ["24", "34", "44", "38", "58", "78"]
BONGO, SNARE, KICK, CRASH, OPEN_HAT, CRASH2, HIGH_TOM = "3C", "26", "23", "31", "2E", "39", "32"
# The ten hand-drum patterns: the velocity of each sixteenth, repeated to fill
# the bar (11 is the ghost level).
PATTERNS = [
    [81, 65, 47, 81, 23, 51, 47, 65],
    [81, 11, 11, 61, 81, 65, 11, 61],
    [89, 55, 75, 55, 85, 55, 75, 65],
    [89, 61, 79, 61, 89, 61, 79, 61],
    [89, 55, 71, 79, 89, 55, 71, 79],
    [85, 45, 85, 71, 55, 85, 71, 55],
    [89, 65, 55, 79, 89, 65, 55, 79],
    [85, 55, 75, 55, 85, 55, 75, 89],
    [89, 71, 55, 71, 89, 71, 55, 51],
    [89, 55, 65, 55, 85, 55, 65, 55],
]
# Snare strokes (sixteenth, velocity) and bass drum (sixteenth, velocity) of
# each pattern in a 4/4 bar; shorter bars keep those that fit.
PLAIN_PARTS = [
    ([(4, 98), (12, 96), (14, 70)], [(0, 96), (6, 92), (10, 92)]),
    ([(4, 94), (11, 62), (12, 98)], [(0, 98), (7, 90), (8, 94)]),
    ([(4, 100), (12, 100), (14, 58)], [(0, 94), (6, 90), (8, 92)]),
    ([(4, 96), (12, 98), (15, 72)], [(0, 96), (9, 92), (10, 90)]),
    ([(4, 98), (12, 94), (13, 66)], [(0, 92), (8, 95)]),
    ([(6, 88), (12, 102)], [(0, 96), (3, 90), (10, 94)]),
    ([(4, 92), (7, 55), (12, 96)], [(0, 90), (8, 96), (11, 91)]),
    ([(4, 104), (12, 105)], [(0, 93), (10, 90)]),
    ([(4, 90), (12, 92), (15, 68)], [(0, 99), (11, 93)]),
    ([(4, 96), (10, 49), (12, 100)], [(0, 95), (6, 91), (14, 90)]),
]
BOUNCE = [(0, 91), (39, 79), (82, 70), (129, 60), (184, 49)]
# Accent grooves: (sixteenth, cymbal) marks of bass drum with a crash or open
# hi-hat, often off the beat, over the hand drum on every other sixteenth.
ACCENTS = [[(0, CRASH)], [(3, OPEN_HAT)], [(0, CRASH), (6, OPEN_HAT)], [(6, CRASH)],
           [(2, OPEN_HAT), (10, OPEN_HAT)], [(0, OPEN_HAT), (11, CRASH)]]
HIGH_TOM_STROKES = [[(12, 72), (14, 60)], [(7, 58), (15, 76)], [(4, 66)], [(10, 49), (11, 62), (14, 82)],
                    [(6, 70), (13, 55)], [(2, 52), (12, 78)], [(9, 64), (15, 70)], [(14, 80)],
                    [(5, 60), (8, 74), (13, 68)], [(11, 57), (15, 82)]]


def hand(n, pattern, soft=0, start=0, every=1):
    """The pattern's strokes from `start`, one every `every` sixteenths, each
    lasting until the next."""
    return [(i * S, every * S if i + every <= n else (n - i) * S, BONGO,
             max(1, PATTERNS[pattern][i % 8] - soft))
            for i in range(start, n) if (i - start) % every == 0]


def groove(n, hits):
    notes = [note(a, b, d, v) for a, b, d, v in hits]
    notes.sort(key=lambda x: (x[0]))
    return encode(notes, n * S, DRUMS)


def fits(n, items, room=1):
    return [(s, v) for s, v in items if s + room <= n]


def plain_middle(n, p, bounce):
    snares, kicks = PLAIN_PARTS[p]
    hits = hand(n, p)
    for s, v in fits(n, snares):
        if bounce and s == snares[0][0]:
            hits += [(s * S + d, 22, SNARE, bv) for d, bv in BOUNCE]
        else:
            hits.append((s * S, S, SNARE, v))
    hits += [(s * S, S, KICK, v) for s, v in fits(n, kicks)]
    return groove(n, hits)


def accent(n, a):
    hits = hand(n, a % 10, 0, 0, 2)
    for s, cymbal in ACCENTS[a]:
        s = min(s, n - 2)
        vel = 66 + (s % 2) if cymbal == CRASH else 61 + s % 7
        ring = n * S - s * S if cymbal == CRASH else 2 * S
        hits += [(s * S, S, KICK, 94 + s % 5), (s * S, ring, cymbal, vel)]
    return groove(n, _no_overlap(hits))


def _no_overlap(hits):
    out, seen = [], set()
    for h in hits:
        if (h[0], h[2]) not in seen:
            seen.add((h[0], h[2]))
            out.append(h)
    return out


def plain_first(n, i):
    cymbal = CRASH if i < 4 else OPEN_HAT
    vel = 66 + i % 2 if cymbal == CRASH else 61 + i
    later = [[], [(6, None)], [(10, CRASH)], [(7, None), (12, None)]][i % 4]
    hits = [(0, S, KICK, 91 + i)] + hand(n, i, 0, 2 + i % 2)
    cymbals = [(0, cymbal)]
    for s, c in later:
        if s < n:
            hits.append((s * S, S, KICK, 93 + s % 5))
            if c or cymbal == OPEN_HAT:
                cymbals.append((s, c or cymbal))
    return groove(n, _no_overlap(hits + ringing(n, cymbals, vel)))


def ringing(n, cymbals, vel):
    """Each cymbal rings to its next stroke or to the end of the bar."""
    out = []
    for j, (s, c) in enumerate(cymbals):
        nxt = [t for t, d in cymbals[j + 1:] if d == c]
        end = nxt[0] if nxt else n
        out.append((s * S, (end - s) * S, c, vel))
    return out


def pre_first(n, i, twelve8=False):
    cymbal, vel = [(CRASH2, 51), (CRASH2, 52), (OPEN_HAT, 55), (OPEN_HAT, 57), (CRASH, 50),
                   (CRASH, 52), (OPEN_HAT, 56), (OPEN_HAT, 57)][i]
    ring = n * S if i < 6 else 4 * S
    hits = [(0, min(ring, n * S), cymbal, vel)] + hand(n, i, 10, 2 + i % 2)
    if i >= 6 and not (n == 8 and i == 7):
        again = 5 if i == 6 else 7
        if again + 1 <= n:
            hits.append((again * S, (n - again) * S, OPEN_HAT, vel))
    return groove(n, hits)


def pre_middle(n, p, toms):
    hits = hand(n, p, 10)
    if toms:
        # the strokes of a 4/4 bar, moved in proportion into a shorter bar
        placed = {}
        for s, v in HIGH_TOM_STROKES[p]:
            placed.setdefault(s * n // 16, v)
        hits += [(s * S, S, HIGH_TOM, v) for s, v in sorted(placed.items())]
    return groove(n, hits)


def grooves(t):
    for m in METERS:
        n = SIXTEENTHS[m]
        count = 8 if m == "38" else 10
        bounced = {"44": (3, 4), "78": (3, 4), "34": (3,)}.get(m, ())
        accents = [accent(n, a) for a in range(6)]
        t.set("grooves", m + "middle", [plain_middle(n, p, p in bounced) for p in range(count)]
              + accents)
        t.set("grooves", m + "last", accents)
        t.set("grooves", m + "first", [plain_first(n, i) for i in range(4 if m == "38" else 8)])
        t.set("grooves", "p" + m + "middle", [pre_middle(n, p, False) for p in range(count)]
              + [pre_middle(n, p, True) for p in range(count)])
        if m == "38":
            t.set("grooves", "p38last", [pre_middle(n, 0, False)]
                  + [pre_middle(n, p, True) for p in range(1, 8)])
        else:
            t.set("grooves", "p" + m + "last", [pre_middle(n, p, True) for p in range(10)])
        t.set("grooves", "p" + m + "first", [pre_first(n, i) for i in range(4 if m == "38" else 8)])
    t.quote("grooves", "p38middle", 1, "00 99 3C 47 78 89 3C 00 00 99 3C 37 78 89 3C 40 00 99 3C 25 78 89 3C 40 00 99 3C 47 78 89 3C 40 00 99 3C 0D 78 89 3C 40 00 99 3C 29 78 89 3C 40")
    t.quote("grooves", "38first", 2, "00 99 23 5B 00 31 42 78 89 23 40 78 99 3C 0B 78 89 3C 40 00 99 3C 3D 78 89 3C 40 00 99 3C 51 78 89 3C 40 00 99 3C 41 78 89 31 00 00 3C 40")


def even_16ths():
    t = Table()
    t.groups(GROUPS)
    rhythms(t)
    lines(t)
    grooves(t)
    return t
