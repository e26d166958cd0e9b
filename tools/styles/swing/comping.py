"""Swing comping rhythms: the piano/guitar table of the medium swing family.

One table serves Medium Swing, Medium Up Swing, Slow Swing and Swing Two/Four.

Time line: the harmony pickup is 320 ticks, so an entry's tick 160 is its
chord's first beat and tick 0 the swung upbeat before it. Figures below are
written relative to the beat (B = 160), as (start, length, voicing):

- every hit is the five voicing notes struck together and released together,
  as a pianist accents: a push or an upbeat hit strongest (116), a hit on 2 or
  4 next (110), one on 1 or 3 lighter (100), a chord held for two beats or more
  lighter again (94); the outer voices (the bass note and the top) carry the
  hit, the three inner ones sound 10 under them (the quoted figures keep their
  own 110); starts lie on beats or swung upbeats (-160, 0, 320, 480, 800, 960,
  1280, 1440 after the beat), lengths are multiples of the 160-tick triplet;
- first hits: on the beat in most figures, a swung eighth early (-160) in about
  one in four (the push every swing pianist leans on), on the "and" of 1 in
  two four-beat figures (the Charleston answer);
- a second voicing (q) only in four-beat figures, from beat 3 or its upbeat on,
  so a long chord changes colour halfway without changing harmony;
- four rolled chords (two of three beats, two of four) give the ballad-ish
  breath between the stabs;
- a gap after the last hit is carried to the span by a silent D3 filler.
"""

from midi_text import chord_hits, rolled_chord

B = 160  # pattern time of the chord's first beat
M = ["m1", "m2", "m3", "m4", "m5"]
QV = ["q1", "q2", "q3", "q4", "q5"]
VEL = 0x6E

# Figures of each code, relative to the beat: (start, length, "m" or "q").
FIGURES = {
    "2": [
        [(0, 800, "m")],
        [(-160, 160, "m")],
        [(0, 320, "m"), (480, 320, "m")],
        [(-160, 480, "m")],
        [(0, 160, "m"), (320, 480, "m")],
        [(0, 320, "m")],
    ],
    "3": [
        [(0, 1280, "m")],
        [(-160, 480, "m")],
        [(0, 320, "m"), (800, 480, "m")],
        [(0, 160, "m"), (480, 320, "m")],
        [(-160, 320, "m"), (800, 160, "m")],
        [(0, 480, "m"), (960, 320, "m")],
        [(0, 320, "m"), (480, 160, "m"), (960, 320, "m")],
        [(-160, 1440, "m")],
        "roll-down",
        "roll-up",
    ],
    "4": [
        [(0, 960, "m"), (960, 800, "q")],
        [(0, 1760, "m")],
        [(-160, 480, "m")],
        [(0, 320, "m"), (800, 960, "m")],
        [(-160, 640, "m"), (960, 320, "q")],
        [(320, 320, "m"), (1280, 480, "m")],
        [(0, 480, "m"), (800, 320, "m")],
        [(0, 320, "m"), (800, 320, "q"), (1440, 320, "q")],
        [(-160, 320, "m"), (480, 320, "m"), (1280, 160, "m")],
        [(0, 800, "m"), (1280, 480, "q")],
        [(320, 160, "m"), (960, 320, "m"), (1440, 320, "m")],
        [(0, 160, "m"), (480, 320, "m"), (1440, 320, "m")],
        [(-160, 480, "m"), (960, 800, "q")],
        [(0, 480, "m"), (960, 320, "q")],
        [(0, 320, "m"), (480, 320, "m"), (1280, 480, "q")],
        [(-160, 320, "m"), (800, 160, "q"), (1440, 320, "q")],
        [(0, 960, "m"), (1440, 320, "m")],
        "roll-down",
        "roll-up",
    ],
}
SPAN = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}

# Roll gaps (ticks between entries, five notes over the 160 ticks to the beat).
ROLL_DOWN_3 = [0, 26, 73, 122, 160]  # the quoted figure's 1A 2F 31 26
ROLL_UP_3 = [0, 40, 78, 120, 160]
ROLL_DOWN_4 = [0, 34, 70, 118, 160]
ROLL_UP_4 = [0, 30, 80, 112, 160]


INNER_UNDER = 10


def hit_velocity(start, length):
    """The accent of a hit by where it falls in the bar (relative to beat 1)."""
    if start % 480:
        return 0x74  # a push or an upbeat
    if length >= 960:
        return 0x5E
    return 0x6E if (start // 480) % 2 else 0x64


def voiced(velocity):
    """Outer voices at the hit's velocity, the inner three under them."""
    inner = velocity - INNER_UNDER
    return [velocity, inner, inner, inner, velocity]


def hits_text(figure, span, plain=False):
    hits = [(B + s, n, M if v == "m" else QV, VEL if plain else voiced(hit_velocity(s, n)))
            for s, n, v in figure]
    return chord_hits(hits, span)


def figure_text(code, figure):
    span = SPAN[code]
    if figure == "roll-down":
        offsets = ROLL_DOWN_3 if code == "3" else ROLL_DOWN_4
        return rolled_chord(list(reversed(M)), offsets, span, VEL)
    if figure == "roll-up":
        offsets = ROLL_UP_3 if code == "3" else ROLL_UP_4
        return rolled_chord(M, offsets, span, VEL)
    return hits_text(figure, span)


def silent(span):
    return chord_hits([], span, filler="32").replace(" 32 01 ", " 32 00 ")


def swing_comping_rows():
    """(key, text) rows of the table, in key order; quoted texts come out of
    the same rules and are checked against the quotes by the caller."""
    rows = [("0", hits_text([(0, 3840, "m")], 4000))]
    rows.append(("0n", rolled_chord(list(reversed(M)), ROLL_DOWN_3, 1920, 0x01)))
    rows.append(("1", hits_text([(0, 320, "m")], 480)))
    rows.append(("1n", silent(480)))
    # The 1.5-beat pair: the first chord covers the beat and the long eighth
    # of beat 2; the second enters on that swung upbeat (its own tick 0).
    rows.append(("151", hits_text([(0, 800, "m")], 960)))
    rows.append(("151", hits_text([(0, 160, "m")], 960)))
    rows.append(("151n", silent(960)))
    rows.append(("152", hits_text([(-160, 480, "m")], 480)))
    rows.append(("152", hits_text([(-160, 160, "m")], 480)))
    rows.append(("152n", silent(480)))
    for code in ("2", "3", "4"):
        for figure in FIGURES[code]:
            rows.append((code, figure_text(code, figure)))
        rows.append((code + "n", silent(SPAN[code])))
    return rows
