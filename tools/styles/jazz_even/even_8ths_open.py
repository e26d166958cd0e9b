"""Even 8ths Open: straight eighths, open and sparse.

Comping: every struck note rings to the end of its entry; block chords on
varying eighths, single voices, two- and three-voice figures, arpeggios of
the voicing in eighths, rolls of three voices 20 ticks apart, and rests.
Bass: long notes and ringing pairs (an upper note joined an eighth later by a
lower one), from the figure lists below, each figure listed as often as its
weight. Drums: no ride; the Hi Bongo keeps the eighths between open hi-hat
washes and the pedal hi-hat, with bass drum and snare strokes; a crash or an
open hi-hat opens a section, the last bar plays one of four fills, struck no
harder than the groove's own accents, no snare at the bank's loud layer (FILL_TOP);
every snare stroke sounds at SNARE_SCALE of its figure's velocity.
"""
from midi_text import BASS, DRUMS, E, HARMONY, Table, encode, note, silent, voices

M = voices("m")
GROUPS = [
    ("hd", ["o", "o7", "h7", "h9"]),
    ("maj", ["maj", "add9", "^7", "^9", "^13", "6", "69", "^7#11", "^9#11"]),
    ("dom", ["7", "9", "13", "7#11", "9#11", "7b9", "7#9", "13#11", "13b9", "13#9", "7b9b13"]),
    ("min", ["-", "-7", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11"]),
    ("root", ["7#9#11", "7b9#11", "7b9#9", "7alt", "7#5", "9#5", "7#9#5", "+", "^7#5", "5", "2",
              "-#5"]),
    ("sus", ["sus", "7sus", "7b9sus", "7susadd3", "9sus", "13sus", "7b13sus"]),
]
NAMES = ["hd", "maj", "dom", "min", "root", "sus"]

# Bass figures: notes "token start+length" in eighths (a length in ticks as
# "(452)"), then how often the figure stands in each group's list, in the
# order hd maj dom min root sus.
BASS_2 = """
R24 0+4 | 3 3 3 3 3 2
R18 0+4 | 2 2 2 2 2 2
R30 0+4 | 2 2 1 2 2 2
R24 1+3 | 2 2 2 2 2 2
R30 0+4, R24 1+3 | 1 1 1 1 1 1
R24 0+2, R24 2+2 | 1 1 1 1 1 1
R34 0+4, R30 1+3 | 0 1 1 0 0 0
R37 0+4, R30 1+3 | 0 1 0 1 0 1
R2B 0+4, R24 1+3 | 0 1 0 1 0 1
R2B 1+3, R24 2+2 | 0 1 0 1 0 1
R37 1+3, R30 2+2 | 0 1 0 1 0 1
R33 0+4, R30 1+3 | 0 0 0 1 0 0
"""
BASS_3 = """
R24 0+6 | 2 2 2 2 2 1
R18 0+6 | 2 2 2 2 2 1
R30 0+6 | 2 2 2 2 2 1
R24 1+5 | 2 2 2 2 2 0
R24 0+3, R1E 3+3 | 1 0 0 0 0 0
R30 0+2, R24 2+4 | 1 1 1 1 1 0
R24 0+3, R24 3+3 | 1 1 0 1 1 0
R30 0+5, R24 1+5 | 1 1 1 1 1 0
R30 1+4, R24 2+4 | 1 1 1 1 1 0
R30 2+3, R24 3+3 | 1 1 1 1 1 0
R24 0+3, R1F 3+3 | 0 1 0 1 0 1
R18 0+2, R24 2+4 | 0 1 0 1 1 1
R34 0+5, R30 1+5 | 0 1 0 0 0 0
R34 1+4, R30 2+4 | 0 1 0 0 0 0
R34 2+3, R30 3+3 | 0 1 0 0 0 0
R24 0+2, R24 2+4 | 0 0 1 0 0 1
R24 0+3, R1C 3+3 | 0 0 1 0 0 0
R18 0+3, R24 3+3 | 0 0 1 0 0 0
R2B 0+5, R24 1+5 | 0 0 1 0 0 0
R2B 1+4, R24 2+4 | 0 0 1 0 0 0
R2B 2+3, R24 3+3 | 0 0 1 0 0 0
R37 0+5, R30 1+5 | 0 0 1 0 0 0
R37 1+4, R30 2+4 | 0 0 1 0 0 0
R37 2+3, R30 3+3 | 0 0 1 0 0 0
R33 0+5, R30 1+5 | 0 0 0 1 0 0
R33 1+4, R30 2+4 | 0 0 0 1 0 0
R33 2+3, R30 3+3 | 0 0 0 1 0 0
"""
BASS_4 = """
R18 0+8 | 1 1 1 1 1 1
R24 0+8 | 1 1 1 1 1 1
R30 0+8 | 1 1 1 1 1 1
R24 1+7 | 1 1 1 1 1 1
R30 1+7 | 1 1 1 1 1 1
R30 3+5 | 1 1 1 1 1 1
R30 0+3, R24 3+5 | 1 1 1 1 1 1
R24 1+3, R30 4+4 | 1 1 1 1 1 1
R30 0+5, R24 5+3 | 1 1 1 1 1 1
R24 0+(452), R24 2+6 | 1 1 1 1 1 1
R30 0+(1167), R30 5+3 | 1 1 1 1 1 1
R30 0+7, R24 1+7 | 1 1 1 1 1 1
R30 1+6, R24 2+6 | 1 1 1 1 1 1
R24 1+3, R27 4+4 | 1 0 0 1 0 0
R30 0+3, R27 3+5 | 1 0 0 1 0 0
R24 1+6, R33 5+3 | 1 0 0 1 0 0
R24 0+7, R33 3+5 | 1 0 0 1 0 0
R24 0+3, R2A 3+5 | 1 0 0 0 0 0
R24 0+5, R1E 5+3 | 1 0 0 0 0 0
R24 1+3, R28 4+4 | 0 1 1 0 0 0
R30 0+3, R28 3+5 | 0 1 1 0 0 0
R24 1+6, R34 5+3 | 0 1 1 0 0 0
R24 0+7, R34 3+5 | 0 1 1 0 0 0
R24 0+3, R2B 3+5 | 0 1 1 1 0 1
R24 0+5, R1F 5+3 | 0 1 1 1 0 1
R2B 0+7, R24 1+7 | 0 1 1 1 0 1
R2B 1+6, R24 2+6 | 0 1 1 1 0 1
R24 0+3, R2E 3+1, R2F 4+1, R30 5+3 | 0 0 1 0 0 0
R24 0+5, R2E 5+3 | 0 0 1 0 0 0
R22 0+1, R24 1+7 | 0 0 1 0 0 0
R2E 0+2, R30 2+6 | 0 0 1 0 0 0
"""


def bass_text(figure, span):
    notes = []
    for item in figure.split(", "):
        token, timing = item.split()
        start, length = timing.split("+")
        start = int(start) * E
        length = int(length[1:-1]) if length.startswith("(") else int(length) * E
        notes.append(note(start, length, token, 0x64))
    return encode(notes, span, BASS)


def figure_lists(table, span):
    out = {g: [] for g in NAMES}
    for row in table.strip().split("\n"):
        figure, counts = row.split(" | ")
        text = bass_text(figure, span)
        for g, count in zip(NAMES, counts.split()):
            out[g] += [text] * int(count)
    return out


def lines(t):
    t.set("lines", "0", [bass_text("R18 0+16", 3840)])
    for code, span in (("1", 480), ("151", 720), ("152", 720)):
        for g in NAMES:
            t.set("lines", code + g, [encode([note(0, span, "R24", 0x64)], span, BASS)])
        t.set("lines", code + "n", [silent(span, "24", BASS)])
    for code, table, span in (("2", BASS_2, 960), ("3", BASS_3, 1440), ("4", BASS_4, 1920)):
        lists = figure_lists(table, span)
        for g in NAMES:
            t.set("lines", code + g, lists[g])
        t.set("lines", code + "n", [silent(span, "24", BASS)])
    # the tenth alternative of 2maj is the G2-then-C2 pair: it moves up to its place
    two_maj = t.texts("lines", "2maj")
    pair = "00 91 R2B 64 81 70 91 R24 64 85 50 81 R24 00 00 R2B 40"
    generated = bass_text("R2B 0+4, R24 1+3", 960)
    two_maj.remove(generated)
    two_maj.insert(9, generated)
    t.set("lines", "2maj", two_maj)
    t.quote("lines", "2maj", 10, pair)
    t.quote("lines", "4dom", 10, "00 91 R24 64 83 44 81 R24 40 1C 91 R24 64 8B 20 81 R24 00")
    t.quote("lines", "4dom", 22, "00 91 R24 64 85 50 91 R2E 64 00 81 R24 40 81 70 91 R2F 64 00 81 R2E 40 81 70 91 R30 64 00 81 R2F 40 85 50 81 R30 00")


# Comping alternatives, as listed: items separated by "; ", each a comma list
# of strokes "voices eighth" (voices: chord, m1+m2+m3 struck together,
# m1>m2>m3 rolled onto the eighth 20 ticks apart, or one voice), then an
# optional velocity "(109)" and a repeat "x2"; "rest" is the silent entry.
COMP = {
    "1": "chord 1 x6; chord 0; m1 1; m2 1; m3 1; m1 0; m2 0; m3 0; m5 0, m3 1; m3 0, m5 1; rest x2",
    "152": "chord 1; chord 0 x2; m1 1; m2 1; m3 1; m1 0; m2 0; m3 0; m5 0, m3 1; m3 0, m5 1; rest x2",
    "151": "chord 1 x2; chord 0 x2; chord 2; m5 1; m4 1; m5 1, m3 2; m2 0, m4 2; m4 1, m1 2; "
           "m1 0, m2 1, m3 2, m4 3; m5 0, m4 1, m3 2, m2 3; m5 1, m4 2, m1>m2>m3 3 (109); "
           "m5 0, m4 1, m3>m2>m1 2 (109); m3>m4>m5 1, m2 3 (109); m2 0, m3>m4>m5 1, m1 3 (109); "
           "rest x2",
    "2": "chord 1 x2; chord 0 x2; chord 2 x2; chord 3 x2; m5 1; m4 1; m3 1; m2 1; m1 1; "
         "m5 1, m3 2; m2 0, m4 2; m4 1, m1 2; m1 0, m2 1, m3 2, m4 3; m5 0, m4 1, m3 2, m2 3; "
         "m5 1, m4 2, m1+m2+m3 3 (109); m5 0, m4 1, m1+m2+m3 2 (109); m3+m4+m5 1, m2 3 (109); "
         "m2 0, m3+m4+m5 1, m1 3 (109); m1 0, m5 2, m2+m3+m4 3 (109); m1 0, m2+m3+m4 2 (109); "
         "rest x3",
    "3": "chord 1 x2; chord 0 x2; chord 2 x2; chord 3 x2; chord 4 x2; m5 1; m4 1; m3 1; m2 1; "
         "m1 1; m5 1, m3 4; m2 0, m4 4; m1 2, m4 4; m5 0, m4 4; m2 2, m4 4; "
         "m1 1, m2 2, m3 3, m4 4, m5 5; m5 1, m4 2, m3 3, m2 4, m1 5; m1 2, m2 3, m3 4, m4 5; "
         "m5 2, m4 3, m3 4, m2 5; m1 0, m2 1, m3 2, m4 3, m5 4; m5 0, m4 1, m3 2, m2 3, m1 4; "
         "m5 1, m4 2, m1+m2+m3 3 (109); m5 0, m4 3, m1+m2+m3 4 (109); "
         "m1+m2+m3 1, m4 3, m5 5 (109); m3+m4+m5 1, m2 3, m1 5 (109); "
         "m3+m4+m5 2, m1 4, m2 5 (109); m1 0, m2 2, m3+m4+m5 4 (109); "
         "m1 1, m5 3, m2+m3+m4 4 (109); m5 1, m2+m3+m4 4 (109); m1 0, m2+m3+m4 2, m5 4 (109); "
         "rest x3",
    "4": "chord 1 x2; chord 0 x2; chord 2 x2; chord 3 x2; chord 4 x2; m5 1; m4 1; m3 1; m2 1; "
         "m1 1; m5 1, m3 4; m2 0, m4 4; m1 2, m4 5; m5 0, m4 5; m2 2, m4 4; m5 1, m3 4, m4 6; "
         "m1 0, m4 3, m3 5; m3 1, m2 4, m5 7; m1 2, m3 4, m5 6; m5 2, m4 4, m2 6; "
         "m1 1, m2 2, m3 3, m4 4, m5 5 (119); m5 1, m4 2, m3 3, m2 4, m1 5 (119); "
         "m1 2, m2 3, m3 4, m4 5, m5 6 (119); m5 2, m4 3, m3 4, m2 5, m1 6 (119); "
         "m1 3, m2 4, m3 5, m4 6, m5 7 (119); m5 3, m4 4, m3 5, m2 6, m1 7 (119); "
         "m5 1, m4 2, m1+m2+m3 5 (109); m5 1, m4 4, m1+m2+m3 7 (109); "
         "m5 2, m1+m2+m3 4, m4 6 (109); m1+m2+m3 1, m4 3, m5 6 (109); "
         "m3+m4+m5 1, m2 4, m1 7 (109); m3+m4+m5 2, m1 4, m2 6 (109); "
         "m1 0, m2 2, m3+m4+m5 4 (109); m1 1, m3+m4+m5 4, m2 6 (109); "
         "m1 1, m5 3, m2+m3+m4 4 (109); m5 1, m2+m3+m4 4, m1 7 (109) x2; "
         "m1 0, m2+m3+m4 2, m5 4 (109); rest x3",
}
SPAN = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}


def comp_text(item, span):
    vel = 0x6E
    if item.endswith(")"):
        item, v = item[:-1].rsplit(" (", 1)
        vel = int(v)
    if item == "rest":
        return silent(span, "32", HARMONY)
    notes = []
    for stroke in item.split(", "):
        what, eighth = stroke.split()
        at = int(eighth) * E
        if what == "chord":
            notes += [note(at, span - at, v, vel) for v in M]
        elif ">" in what:
            rolled = what.split(">")
            for i, v in enumerate(rolled):
                start = at - 20 * (len(rolled) - 1 - i)
                notes.append(note(start, span - start, v, vel))
        else:
            notes += [note(at, span - at, v, vel) for v in what.split("+")]
    notes.sort(key=lambda n: n[0])
    return encode(notes, span, HARMONY)


def rhythms(t):
    t.set("rhythms", "0", ["81 70 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 9E 00 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00"])
    t.set("rhythms", "0n", ["00 90 32 00 9E 00 80 32 00"])
    for code in ("1", "151", "152", "2", "3", "4"):
        texts = []
        for item in COMP[code].split("; "):
            count = 1
            if item.endswith((" x2", " x3", " x6")):
                item, count = item[:-3], int(item[-1])
            texts += [comp_text(item, SPAN[code])] * count
        t.set("rhythms", code, texts)
        t.set("rhythms", code + "n", [silent(SPAN[code], "32", HARMONY)])
    for key in ("0", "0n"):
        t.quote("rhythms", key, 1, t.texts("rhythms", key)[0])
    t.quote("rhythms", "2n", 1, "00 90 32 00 87 40 80 32 00")
    t.quote("rhythms", "1", 14, "00 90 m5 6E 81 70 90 m3 6E 81 70 80 m3 00 00 m5 00")
    t.quote("rhythms", "151", 15, "81 48 90 m3 6D 14 90 m4 6D 14 90 m5 6D 83 60 90 m2 6D 81 70 80 m2 00 00 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "4", 26, "81 70 90 m1 77 81 70 90 m2 77 81 70 90 m3 77 81 70 90 m4 77 81 70 90 m5 77 85 50 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00")


# ---- drums -----------------------------------------------------------------

EIGHTHS = {"24": 4, "34": 6, "44": 8, "38": 3, "58": 5, "78": 7}
METERS = ["24", "34", "44", "38", "58", "78"]
BONGO, OPEN_HAT, PEDAL, KICK, SNARE, CRASH2, LOW_TOM, FLOOR_TOM = (
    "3C", "2E", "2C", "23", "26", "39", "2D", "2B")


# The snare is struck lighter than the figures say, in proportion: the kit's snare
# sounds some 6 dB over the bongo time at one velocity, and the mix raises this
# drummer's soft time, so a snare accent at the figures' 84..90 peaked near full
# scale in an export (whole band 0.0 dBFS).
SNARE_SCALE = 0.8


def bar(n, hits):
    """hits: (eighth, eighths long or "end", drum, velocity)."""
    notes = []
    for at, length, drum, vel in hits:
        ticks = (n - at) * E if length == "end" else length * E
        if drum == SNARE:
            vel = round(vel * SNARE_SCALE)
        notes.append(note(at * E, ticks, drum, vel))
    notes.sort(key=lambda x: x[0])
    return encode(notes, n * E, DRUMS)


def beats(n):
    """Eighths that start a beat (a dotted group in the x/8 bars' last three)."""
    return [i for i in range(n) if i % 2 == 0]


def bongo_time(n, upto, accent=71, between=48):
    return [(i, 1, BONGO, accent if i % 2 == 0 else between) for i in range(upto)]


# The eleven middle figures, each fitted to a bar of n eighths.
def middle_figures(n):
    last = n - 1
    wash = 2 if n > 3 else 1
    f = []
    # 1 bongo accent, open hi-hat from the second beat ringing out
    f.append([(0, 1, BONGO, 71), (wash, "end", OPEN_HAT, 40)]
             + ([(0, 1, KICK, 92), (3, 1, SNARE, FILL_TOP)] if n > 4 else []))
    # 2 bongo eighths, accents on the beats, pedal hi-hat on the beats
    f.append([(i, 1, BONGO, 72 if i % 2 == 0 else 61) for i in range(n)]
             + [(i, 1, PEDAL, 40) for i in beats(n)] + [(0, 1, KICK, 92)])
    # 3 accent, soft strokes, a wash on the last beat
    f.append([(0, 1, BONGO, 71), (0, 1, KICK, 90)]
             + [(i, 1, BONGO, 32 if i % 2 else 61) for i in range(1, last)]
             + [(last, 1, OPEN_HAT, 40), (last, 1, BONGO, 44)])
    # 4 bass drum on one, snare on the last eighth, bongo between
    f.append([(0, 1, KICK, 94), (0, 1, BONGO, 72)] + [(i, 1, BONGO, 46 if i % 2 else 61)
                                                       for i in range(1, last)]
             + [(last, 1, SNARE, 88), (last, 1, BONGO, 34)])
    # 5 bongo quarters, pedal hi-hat off the beat
    f.append([(i, 2 if i + 2 <= n else 1, BONGO, 71 if i == 0 else 61) for i in beats(n)]
             + [(i, 1, PEDAL, 40) for i in range(1, n, 2)] + [(0, 1, KICK, 88)]
             + ([(3, 1, SNARE, 84)] if n > 4 else []))
    # 6 a short wash on one, bongo answering, bass drum pushing the second beat
    f.append([(0, 2 if n > 3 else 1, OPEN_HAT, 40)] + [(i, 1, BONGO, 61 if i % 2 == 0 else 44)
                                                       for i in range(2 if n > 3 else 1, n)]
             + ([(3, 1, KICK, 78)] if n > 4 else []))
    # 7 off-beat bongo quarters over the pedal hi-hat
    f.append([(0, 1, PEDAL, 40), (0, 1, BONGO, 31), (0, 1, KICK, 86)]
             + [(i, 2 if i + 2 <= n else 1, BONGO, 60) for i in range(1, n, 2)])
    # 8 bongo eighths with a snare ghost on the second beat's off-beat
    f.append([(i, 1, BONGO, 71 if i == 0 else (61 if i % 2 == 0 else 34)) for i in range(n)]
             + [(min(3, last), 1, SNARE, 78), (0, 1, KICK, 90)])
    # 9 the downbeat left silent: bongo enters on the off-beat, a wash later
    f.append([(i, 1, BONGO, 58 if i % 2 else 45) for i in range(1, last)]
             + [(last, 1, OPEN_HAT, 40), (1, 1, KICK, 90)]
             + ([(last, 1, BONGO, 72), (2, 1, SNARE, 80)] if n > 3 else []))
    # 10 a long bongo note on one, the rest soft, bass drum on the last beat
    f.append([(0, 2, BONGO, 72), (0, 1, KICK, 92)] + [(i, 1, BONGO, 44) for i in range(2, n)]
             + ([(beats(n)[-1], 1, SNARE, 86)] if n > 2 else []))
    # 11 pedal hi-hat on the beats, bongo eighths, bass drum on one and before the end
    f.append([(i, 1, BONGO, 56 if i % 2 == 0 else 44) for i in range(n)]
             + [(i, 1, PEDAL, 40) for i in beats(n)] + [(0, 1, KICK, 94), (last - 1, 1, KICK, 84)]
             + [(last, 1, SNARE, FILL_TOP)])
    return f


def opening_figures(n):
    return [
        [(0, "end", CRASH2, 50), (0, 1, BONGO, 71), (1, 1, BONGO, 46)]
        + [(i, 1, BONGO, 52) for i in range(3, n, 2)],
        [(0, "end", CRASH2, 51), (0, 1, BONGO, 72)] + [(i, 1, BONGO, 56) for i in beats(n)[1:]]
        + [(n - 1, 1, BONGO, 44)] * (n % 2 == 0),
        [(0, "end", OPEN_HAT, 49)] + [(i, 1, BONGO, 31 + i % 4) for i in range(1, n, 2)],
        [(0, 1, KICK, 98), (0, 2 if n > 3 else 1, OPEN_HAT, 54)]
        + [(i, 1, BONGO, 71 if i % 2 == 0 else 48) for i in range(2 if n > 3 else 1, n)],
    ]


# The loudest snare stroke: under 90, where the General MIDI banks' jazz snare
# turns to its loud sample (FluidR3: 2.3 dB up from 88 to 90). This drummer plays
# under a soft bongo time that the mix raises, so a fill struck harder (a kick,
# snare and floor tom together at 98..104 were) or a snare at 90 and over peaked
# at full scale in an export.
FILL_TOP = 86


def fill_figures(n):
    last = n - 1
    ahead = max(0, n - 3)
    k = n - 1
    toms = min(2, k // 2)
    kicks = min(2, k - toms)
    start = last - toms - kicks
    return [
        bongo_time(n, ahead) + [(ahead, "end", OPEN_HAT, 53), (last, 1, SNARE, FILL_TOP)],
        bongo_time(n, start) + [(start + i, 1, LOW_TOM, 84) for i in range(toms)]
        + [(start + toms + i, 1, KICK, 90) for i in range(kicks)] + [(last, 1, SNARE, 84)],
        bongo_time(n, ahead) + [(ahead + i, 1, SNARE, v) for i, v in enumerate((57, 70, 86)[-n:])],
        bongo_time(n, last) + [(last, 1, KICK, 84), (last, 1, SNARE, FILL_TOP),
                               (last, 1, FLOOR_TOM, 84)],
    ]


def grooves(t):
    for m in METERS:
        n = EIGHTHS[m]
        middles = [bar(n, f) for f in middle_figures(n)]
        head = [bar(n, [(0, 1, KICK, 86), (0, 1, BONGO, 72)]
                    + [(i, 1, BONGO, 54 if i % 2 == 0 else 40) for i in range(1, n)]
                    + [(6, 1, SNARE, 70)])] if m == "44" else []
        t.set("grooves", m + "middle", head + middles)
        t.set("grooves", m + "first", [bar(n, f) for f in opening_figures(n)]
              + (middles[:2] if m == "44" else []))
        t.set("grooves", m + "last", [bar(n, f) for f in fill_figures(n)]
              + (middles[2:4] if m == "44" else []))
    t.quote("grooves", "24middle", 1, "00 99 3C 47 81 70 89 3C 00 81 70 99 2E 28 83 60 89 2E 00")
    t.quote("grooves", "38first", 1, "00 99 39 32 00 3C 47 81 70 89 3C 00 00 99 3C 2E 81 70 89 3C 00 81 70 89 39 00")
    t.quote("grooves", "38last", 1, "00 99 2E 35 83 60 99 26 63 81 70 89 26 00 00 2E 00")


def even_8ths_open():
    t = Table()
    t.groups(GROUPS)
    rhythms(t)
    lines(t)
    grooves(t)
    return t
