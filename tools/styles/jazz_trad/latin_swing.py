"""Latin/Swing (JazzLatinSwing): straight-eighth Latin in the A sections of the
first and last chorus (the "p" set), swing everywhere else (the plain set).

Comping, pre set: pattern time 240 is the chord's first beat (240-tick pickup);
every hit on the 240 grid, all at velocity 110, chords held to the next hit or
to the end; a hit at 0 anticipates the chord by an eighth. Some figures split
the voicing (outer m1 m5 against inner m2 m3 m4) or answer with the q voicing.
A figure that starts with the 240-tick rest has a "tran" twin with that rest cut
to 160 (the engine's 80-tick filler is then undone); the others have none.
Comping, plain set: swing figures on the 160 grid, pattern time 160 the first
beat (the 80-tick filler moves the track); Charleston, its reverse, 2 and 4,
pushes on the swung upbeats; silence to the end is a velocity-1 note 32; the
last two figures of codes 3 and 4 roll the voicing into the beat.
Bass, pre set: the root an octave low for short chords, then root with fifth or
octave in 3 + 3 + 2 eighths. Plain set: walking lines from C2 (see walking.py)
in the rhythms of the walking table below, with swung skip notes.
Drums, pre set: ride bell with ride cymbal 2, bass drum on 1 and the and of 2,
side stick and hi-hat on 2, toms answering in the second half (B bars); fills
with grace notes for last bars. Plain set: ride swing pattern, feathered bass
drum, hi-hat on 2 and 4, snare comping and set-ups.
"""
import random

import walking
from common import Q, SWING_GROUPS, Table, group_rows, note, off, on, r, silent, text
from comping import SECOND, VOICES, block
from latin_drums import latin_grooves, swing_grooves

CH, BASS, DRUMS = 1, 2, 10
V = 0x6E
OUTER, INNER = ["m1", "m5"], ["m2", "m3", "m4"]
SETS = {"all": VOICES, "outer": OUTER, "inner": INNER, "q": SECOND}

Q_P2 = ("00 90 m1 6E 00 m5 6E 83 60 80 m1 00 00 m5 00 00 90 m2 6E 00 m3 6E 00 m4 6E 83 60 80 m2 "
        "00 00 m3 00 00 m4 00")
Q_P1TRAN = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 70 80 m1 00 00 m2 00 00 m3 00 "
            "00 m4 00 00 m5 00")
Q_2 = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 00 00 m2 00 00 m3 00 00 m4 "
       "00 00 m5 00 00 90 32 01 85 00 80 32 00")
Q_3ROLL = ("00 90 m5 6E 1A m4 6E 2F m3 6E 31 m2 6E 26 m1 6E 8A 00 80 m1 00 00 m2 00 00 m3 00 00 m4 "
           "00 00 m5 00")
Q_0N = ("00 90 m1 01 00 m2 01 00 m3 01 00 m4 01 00 m5 01 8F 00 80 m1 00 00 m2 00 00 m3 00 00 m4 00 "
        "00 m5 00")

# Pre-set figures per code: (start, voices) hits; each chord holds to the next hit
# (of the same voices, or any hit for "all") or to the end of the span.
PRE = {
    "1": [[(240, "all")]],
    "151": [[(240, "all"), (720, "inner")]],
    "152": [[(0, "all")]],
    "2": [
        [(240, "all"), (720, "inner")],
        [(240, "outer"), (480, "inner")],
        [(240, "all")],
        [(480, "all")],
        "quoted",
        [(0, "all"), (720, "all")],
        [(0, "all"), (480, "inner")],
        [(0, "outer"), (240, "inner"), (720, "all")],
    ],
    "3": [
        [(240, "all"), (960, "q")],
        [(240, "outer"), (480, "inner"), (1200, "all")],
        [(0, "all"), (720, "inner"), (1200, "q")],
        [(0, "all"), (960, "all")],
        [(0, "outer"), (240, "inner"), (960, "q")],
    ],
    "4": [
        [(240, "all"), (960, "inner"), (1440, "q")],
        [(240, "all"), (720, "inner"), (1200, "all")],
        [(0, "all"), (960, "q"), (1440, "all")],
        [(0, "all"), (720, "inner"), (1440, "all")],
        [(0, "outer"), (480, "inner"), (1200, "all")],
        [(0, "all"), (960, "all"), (1440, "q")],
        [(0, "all"), (480, "inner"), (960, "outer"), (1440, "all")],
        [(0, "all"), (1200, "q")],
        [(0, "all"), (720, "all"), (1440, "inner")],
        [(0, "outer"), (240, "inner"), (960, "all"), (1680, "inner")],
        [(0, "all"), (960, "inner"), (1200, "outer")],
        [(0, "all"), (480, "q"), (1440, "all")],
    ],
}
SPANS = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}


def held_figure(hits, span, shift=0):
    """Chords of a figure, each held until the next hit, the last to the end."""
    ev = []
    for i, (start, voices) in enumerate(hits):
        end = hits[i + 1][0] if i + 1 < len(hits) else span
        ev += block(start - shift, end - start, SETS[voices], V, 0, CH, rank=i)
    return text(ev, span - shift)


def pre_comping(t):
    for code, figures in PRE.items():
        span = SPANS[code]
        trans = []
        for hits in figures:
            if hits == "quoted":
                t.add("rhythms", "p" + code, Q_P2, "quoted")
                continue
            t.add("rhythms", "p" + code, held_figure(hits, span))
            if hits[0][0] == 240:
                trans.append(held_figure(hits, span, shift=80))
        for x in trans:
            quoted = code == "1"
            t.add("rhythms", "p" + code + "tran", Q_P1TRAN if quoted else x,
                  "quoted" if quoted else "authored")
        t.add("rhythms", "p" + code + "n", silent(span, CH, "32"))
        if code != "152":
            if code == "3":
                t.add("rhythms", "p3ntran", text(note(0, span - 80, CH, "32", 1), span - 80))
            else:
                t.add("rhythms", "p" + code + "ntran", silent(span - 80, CH, "32"))


# Plain-set figures: (start, length, voices); pattern time 160 is the beat.
PLAIN = {
    "1": [[(160, 160, "m")]],
    "151": [[(160, 160, "m")], [(0, 320, "m"), (640, 160, "m")]],
    "152": [[(0, 160, "m")], [(160, 160, "m")]],
    "2": [
        [(160, 160, "m")],
        [(160, 160, "m"), (480, 160, "m")],
        [(0, 320, "m")],
        [(480, 160, "m")],
        [(640, 160, "m")],
        [(160, 480, "m")],
    ],
    "3": [
        [(160, 160, "m"), (960, 160, "m")],
        [(480, 160, "m"), (1120, 160, "m")],
        [(640, 160, "m"), (1120, 320, "q")],
        [(0, 320, "m"), (960, 160, "m")],
        [(160, 160, "m"), (640, 160, "m"), (1120, 160, "q")],
        [(160, 640, "m")],
        [(640, 160, "m"), (960, 160, "m")],
        [(160, 160, "m"), (1120, 160, "m")],
        "roll-down", "roll-up",
    ],
    "4": [
        [(160, 160, "m"), (960, 160, "m")],
        [(640, 160, "m"), (1600, 160, "m")],
        [(0, 320, "m"), (1440, 160, "q")],
        [(480, 160, "m"), (1120, 160, "m")],
        [(160, 160, "m"), (960, 160, "m"), (1600, 160, "q")],
        [(640, 320, "m"), (1440, 160, "m")],
        [(160, 640, "m"), (1440, 160, "q")],
        [(0, 160, "m"), (640, 160, "m"), (1600, 160, "q")],
        [(960, 160, "m"), (1600, 160, "m")],
        [(160, 160, "m"), (1120, 160, "q")],
        [(480, 160, "m"), (1440, 160, "q")],
        [(160, 960, "m")],
        [(0, 320, "m"), (960, 160, "m"), (1600, 160, "m")],
        [(640, 160, "m"), (1120, 160, "m"), (1600, 160, "q")],
        [(160, 160, "m"), (800, 160, "m"), (1440, 160, "m")],
        [(960, 160, "m"), (1440, 320, "q")],
        [(160, 320, "m"), (1120, 160, "m")],
        "roll-down", "roll-up",
    ],
}
ROLL_DOWN = [(0, "m5"), (26, "m4"), (73, "m3"), (122, "m2"), (160, "m1")]
ROLL_UP = [(0, "m1"), (34, "m2"), (80, "m3"), (118, "m4"), (160, "m5")]


def plain_figure(hits, span):
    ev = []
    for i, (start, length, voices) in enumerate(hits):
        ev += block(start, length, VOICES if voices == "m" else SECOND, V, 0, CH, rank=i)
    end = max(s + n for s, n, _ in hits)
    if end < span:
        ev += [on(end, CH, "32", 1, rank=99), off(span, CH, "32", 0, rank=99)]
    return text(ev, span)


def roll(order, span):
    ev = []
    for i, (at, v) in enumerate(order):
        ev += [on(at, CH, v, V, rank=i), off(span, CH, v, 0, rank=int(v[1]))]
    return text(ev, span)


def plain_comping(t):
    for code, figures in PLAIN.items():
        span = SPANS[code]
        for i, hits in enumerate(figures):
            if hits == "roll-down":
                x = Q_3ROLL if code == "3" else roll(ROLL_DOWN, span)
                t.add("rhythms", code, x, "quoted" if code == "3" else "authored")
            elif hits == "roll-up":
                t.add("rhythms", code, roll(ROLL_UP, span))
            elif code == "2" and i == 0:
                t.add("rhythms", code, Q_2, "quoted")
            else:
                t.add("rhythms", code, plain_figure(hits, span))
        t.add("rhythms", code + "n", silent(span, CH, "32"))


def comping(t):
    pre_comping(t)
    plain_comping(t)
    final = block(240, 3840, VOICES, V, 0, CH)
    t.add("rhythms", "0", text(final, 4080))
    t.add("rhythms", "0n", Q_0N, "quoted")


# Bass. Swing-set groups and the unclaimed qualities that key lines of their own.
OWN = ["+", "-", "-#5", "-b6", "13#9", "13b9", "2", "5", "7#9", "7b13sus", "7b9sus", "7susadd3",
       "^7#5", "add9", "maj", "sus"]
COUNTS = {  # group: entries of codes 2, 3, 4 and p4
    "+": (3, 7, 4, 4), "-": (3, 7, 4, 4), "-#5": (3, 7, 4, 4), "-b6": (4, 9, 10, 4),
    "13#9": (5, 9, 10, 4), "13b9": (5, 9, 10, 4), "2": (3, 5, 4, 4), "5": (3, 5, 4, 4),
    "7#9": (5, 9, 10, 3), "7b13sus": (3, 9, 10, 4), "7b9": (5, 9, 10, 3), "7b9sus": (3, 9, 10, 4),
    "7sus": (3, 9, 10, 4), "7susadd3": (3, 9, 10, 4), "^7#5": (5, 7, 10, 4), "add9": (5, 9, 10, 4),
    "dom7": (5, 9, 10, 4), "dom7#11": (5, 9, 10, 3), "dom7#5": (5, 9, 10, 4),
    "dom7alt": (5, 9, 10, 4), "h7": (4, 9, 8, 4), "maj": (5, 9, 10, 4), "maj6": (5, 9, 10, 4),
    "maj7": (5, 9, 10, 4), "maj7#11": (5, 9, 10, 4), "min6": (4, 9, 10, 4), "min7": (4, 9, 10, 4),
    "minmaj7": (4, 9, 10, 4), "o7": (4, 9, 8, 4), "sus": (3, 8, 4, 4), "root": (2, 1, 5, 3),
}
Q_4DOM7 = ("00 91 R24 64 82 40 81 R24 00 00 91 R24 7F 81 20 81 R24 00 00 91 R22 70 83 60 81 R22 00 "
           "00 91 R21 65 83 60 81 R21 00 00 91 R1F 70 83 60 81 R1F 00")
Q_3DOM7 = "00 91 R24 64 86 20 81 R24 00 00 91 R1F 64 85 00 81 R1F 00"
Q_P4DOM7 = ("00 91 R24 64 85 50 81 R24 00 00 91 R2B 64 85 50 81 R2B 00 00 91 R30 64 83 60 81 R30 "
            "00")


def legato(notes, span):
    """notes: (start, pitch-token, velocity); each lasts until the next starts."""
    ev = []
    for i, (start, token, vel) in enumerate(notes):
        end = notes[i + 1][0] if i + 1 < len(notes) else span
        ev += note(start, end - start, BASS, token, vel)
    return text(ev, span)


def fifth_of(group):
    if group in ("+", "-#5", "^7#5", "dom7#5"):
        return 0x2C
    if group in ("h7", "o7", "dom7alt"):
        return 0x2A
    return 0x2B


def pre_lines(group):
    e = {}
    low = "R24" if group == "o7" else "R18"
    e["1"] = [legato([(0, low, 0x64)], 480)]
    if group != "dom7#5":
        e["151"] = [legato([(0, "R18", 0x64)], 720)]
    e["152"] = [legato([(0, "R18", 0x64)], 720)]
    e["2"] = [legato([(0, "R24", 0x64)], 960)]
    x = 0x30 if group in ("7#9", "7b9", "root") else fifth_of(group)
    e["3"] = [legato([(0, "R24", 0x64), (720, r(x), 0x64)], 1440)]
    f = fifth_of(group)
    if group in ("7#9", "7b9", "dom7#11", "root"):
        tails = [[(720, "R30")], [(720, "R30"), (1440, "R30")], [(720, "R30"), (1440, "R24")]]
    else:
        tails = [[(720, "R30")], [(720, r(f))], [(720, r(f)), (1440, "R30")],
                 [(720, r(f - 12)), (1440, "R24")]]
    e["4"] = [legato([(0, "R24", 0x64)] + [(s, tok, 0x64) for s, tok in tail], 1920)
              for tail in tails]
    return e


# Walking rhythms: (note starts, velocities by note, skip positions) per code; the
# entries of each kind, over the whole table, are dealt to keys by a seeded draw.
RHYTHMS = {
    2: [("even", 106), ("skip-end", 12), ("skip-first", 8)],
    3: [("even", 171), ("long", 30), ("long-skip", 30), ("push", 23)],
    4: [("even", 129), ("skip1", 48), ("skip3", 24), ("skip4", 24), ("skip2", 22), ("push", 18)],
}


def realise(kind, pitches, beats, group, loud_skip=True, soft3=False):
    """Note starts, pitches and velocities of a walking line in one rhythm kind."""
    p = [0x24 + x for x in pitches]
    strong = 0x64
    if beats == 2:
        if kind == "even":
            return [(0, p[0], 0x64), (480, p[1], 0x64)]
        if kind == "skip-end":
            return [(0, p[0], 0x64), (480, p[1], 0x64), (800, p[1], 0x7F)]
        return [(0, p[0], 0x64), (320, p[0], 0x7F), (480, p[1], 0x64)]
    if beats == 3:
        v = [0x64, 0x64, 0x64] if group == "root" else [0x64, 0x70, 0x65]
        if kind == "even":
            return [(0, p[0], v[0]), (480, p[1], v[1]), (960, p[2], v[2])]
        if kind == "long":
            return [(0, p[0], 0x64), (800, p[2], 0x64)]
        if kind == "long-skip":
            return [(0, p[0], 0x64), (800, p[1], 0x64), (1280, p[2], 0x7F)]
        return [(0, p[0], 0x64), (320, p[1], 0x64), (800, p[2], 0x64), (1280, p[2], 0x7F)]
    v = [0x64] * 4 if group == "root" else [0x64, 0x70, 0x64 if soft3 else 0x65, 0x70]
    if kind == "even":
        return [(i * Q, p[i], v[i]) for i in range(4)]
    if kind == "skip1":
        return [(0, p[0], 0x64), (320, p[0], 0x7F if loud_skip else 0x64)] + \
               [(i * Q, p[i], v[i]) for i in range(1, 4)]
    if kind == "skip3":
        return [(0, p[0], 0x65), (480, p[1], 0x70), (960, p[2], 0x64), (1280, p[2], 0x7F),
                (1440, p[3], 0x70)]
    if kind == "skip4":
        return [(0, p[0], 0x65), (480, p[1], 0x70), (960, p[2], 0x64), (1440, p[3], 0x70),
                (1760, p[3], 0x7F)]
    if kind == "skip2":
        return [(0, p[0], 0x65), (480, p[1], 0x70), (800, p[1], 0x7F), (960, p[2], 0x64),
                (1440, p[3], 0x70)]
    return [(0, p[0], 0x64), (320, p[1], 0x70), (960, p[2], 0x64), (1440, p[3], 0x70)]


def deal(slots, kinds, seed_text, fixed):
    """Gives each (key, index) slot a rhythm kind so that the kinds' totals hold;
    the first entry of every key walks evenly; `fixed` slots keep their kind."""
    rng = random.Random(walking.seed(seed_text))
    firsts = [s for s in slots if s[1] == 0]
    rest = [s for s in slots if s[1] != 0 and s not in fixed]
    rng.shuffle(rest)
    out = {s: "even" for s in firsts}
    out.update(fixed)
    pool = []
    for kind, count in kinds:
        taken = sum(1 for k in fixed.values() if k == kind)
        pool += [kind] * (count - taken - (len(firsts) if kind == "even" else 0))
    assert len(pool) == len(rest), (seed_text, len(pool), len(rest))
    for slot, kind in zip(rest, pool):
        out[slot] = kind
    return out


def plain_lines():
    parts = [g for g, _ in SWING_GROUPS] + OWN + ["root"]
    lines = {}
    for beats in (2, 3, 4):
        slots = []
        for part in parts:
            count = COUNTS[part][beats - 2]
            others = 0
            # a few four-beat lines start on the third; the sus chords have none
            has_third = any(c in (3, 4) for c in walking.TONES[part][0])
            if beats == 4 and part not in ("root", "5", "2") and count >= 8 and has_third:
                others = 1
            if part == "root":
                pitch_lines = walking.pick("root", beats, count, "ls" + str(beats))
                pitch_lines = [[0 if x < 0 else x for x in l] for l in pitch_lines]
                if beats == 4:
                    pitch_lines[-1] = [12, 0, 12, 0]
                pitch_lines = dedupe(pitch_lines, count)
            else:
                pitch_lines = walking.pick(part, beats, count, "ls" + str(beats), starts=(0,),
                                           others=others, low=-9, high=12, in_turn=True)
            lines[(beats, part)] = pitch_lines
            slots += [(part, i) for i in range(count)]
        fixed = {2: {}, 3: {("dom7", 1): "long"}, 4: {("dom7", 1): "skip1"}}[beats]
        kinds = deal(slots, RHYTHMS[beats], "latin-swing-%d" % beats, fixed)
        for part in parts:
            texts = []
            for i, pitches in enumerate(lines[(beats, part)]):
                kind = kinds[(part, i)]
                x = legato_line(kind, pitches, beats, part, i)
                if x in texts and kind == "long":
                    # the long rhythm drops the line's second pitch: where that
                    # repeats an earlier line of the key, it keeps it instead
                    x = legato_line(kind, pitches[:1] + pitches[2:] + pitches[1:2], beats,
                                    part, i)
                texts.append(x)
            lines[(beats, part)] = texts
    return lines


def legato_line(kind, pitches, beats, part, i):
    notes = realise(kind, pitches, beats, part, loud_skip=i % 2 == 0, soft3=(part, i) in SOFT3)
    return legato([(s, r(p), v) for s, p, v in notes], beats * Q)


SOFT3 = {("dom7", 3), ("maj7", 4), ("min7", 5), ("h7", 2)}


def dedupe(lines, count):
    out = []
    for l in lines:
        if l not in out:
            out.append(l)
    extra = [[0, 12, 0, 12], [0, 0, 12, 12], [0, 12, 12, 0], [0, 0, 0, 12], [0, 12, 0, 0]]
    for l in extra:
        if len(out) >= count:
            break
        l = l[:len(lines[0])]
        if l not in out and len(set(l)) > 1:
            out.append(l)
    return out[:count]


def bass(t):
    t.extend(group_rows(SWING_GROUPS))
    t.add("lines", "0", text(note(0, 3840, BASS, "R18", 0x64), 3840))
    plain = plain_lines()
    parts = [g for g, _ in SWING_GROUPS] + OWN + ["root"]
    for part in parts:
        for code, span in (("1", 480), ("151", 800), ("152", 640)):
            t.add("lines", code + part, legato([(0, "R24", 0x64)], span))
        for beats in (2, 3, 4):
            for i, x in enumerate(plain[(beats, part)]):
                quoted = {("dom7", 4, 1): Q_4DOM7, ("dom7", 3, 1): Q_3DOM7}.get((part, beats, i))
                t.add("lines", str(beats) + part, quoted or x, "quoted" if quoted else "authored")
        for code, entries in pre_lines(part).items():
            for i, x in enumerate(entries):
                if part == "dom7" and code == "4" and i == 2:
                    t.add("lines", "p4dom7", Q_P4DOM7, "quoted")
                elif part == "dom7" and code == "1":
                    t.add("lines", "p1dom7", "00 91 R18 64 83 60 81 R18 00", "quoted")
                else:
                    t.add("lines", "p" + code + part, x)
    for code, span in (("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        t.add("lines", code + "n", silent(span, BASS, "24"))
    for code, span in (("1", 480), ("151", 720), ("152", 720), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        t.add("lines", "p" + code + "n", silent(span, BASS, "24"))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 4080, "0n": 1920})
    t.spans("lines", {"151": 800, "152": 640, "p151": 720, "p152": 720, "0": 3840})
    comping(t)
    bass(t)
    swing_grooves(t)
    latin_grooves(t, "p")
    return t
