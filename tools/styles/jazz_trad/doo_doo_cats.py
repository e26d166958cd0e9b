"""Doo Doo Cats (JazzDooDooCats): a strumming guitar, a walking bass and a hand
drum kit; the first and last chorus play a two-feel (the "p" set).

Comping: five-note strums over 20 ticks (steps 7 4 6 3, 6 4 6 4 or 7 4 5 4),
the top note on the target tick; soft on beats 1 and 3 (71), accented on 2 and
4 (110), 160 ticks from the top note; a velocity-1 note keeps time in the last
160 ticks. Pattern time 160 is the beat (320-tick pickup). The scoop: the first
strum a swung eighth early, bent a semitone down, stepping up on the beat. The
pre set plays the Charleston: beat 1 and the swung eighth before beat 3.
Bass, plain set: the guitar trio's walking lines, the same table key for key
(read from its generated file, so tools/styles/swing runs first); pre set: half
notes on root, fifth and octave as the fifth-pair rules give.
Drums: the ride rhythm on Hi Bongo over a feathered bass drum, hi-hat on 2 and
4, low tom and side stick (plain); a hi-hat swing figure (pre).
"""
import os

from common import Q, TRAD_GROUPS, Table, group_rows, note, off, on, r, raw, silent, text
from comping import SECOND, VOICES, strum

CH, BASS, DRUMS = 1, 2, 10
TABLES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                       "..", "src", "styles", "data", "tables"))
STEPS = [[7, 4, 6, 3], [6, 4, 6, 4], [7, 4, 5, 4]]

Q_2 = ("81 0C 90 m1 47 06 90 m2 47 04 90 m3 47 06 90 m4 47 04 90 m5 47 81 20 80 m1 40 00 m2 40 00 "
       "m3 40 00 m4 40 00 m5 40 82 2C 90 m1 6E 07 90 m2 6E 04 90 m3 6E 06 90 m4 6E 03 90 m5 6E 81 "
       "20 90 24 01 00 80 m1 40 00 m2 40 00 m3 40 00 m4 40 00 m5 40 81 20 80 24 40")
Q_2SCOOP = ("00 90 m1 47 00 E0 00 20 06 90 m2 47 04 90 m3 47 06 90 m4 47 04 90 m5 47 81 0C E0 00 20 "
            "00 00 40 81 20 80 m1 40 00 m2 40 00 m3 40 00 m4 40 00 m5 40 82 2C 90 m1 6E 07 90 m2 6E "
            "04 90 m3 6E 06 90 m4 6E 03 90 m5 6E 81 20 90 24 01 00 80 m1 40 00 m2 40 00 m3 40 00 m4 "
            "40 00 m5 40 81 20 80 24 40")
Q_P152 = ("00 90 m1 6E 07 90 m2 6E 04 90 m3 6E 06 90 m4 6E 03 90 m5 6E 83 4C 80 m1 40 00 m2 40 00 "
          "m3 40 00 m4 40 00 m5 40")


def guitar(span, strums, keep=None, scoop=False):
    """strums: (top-note tick, length from the top, velocity, voices, steps);
    `keep`: the time-keeping note (token) over the last 160 ticks."""
    ev = []
    for i, (top, length, vel, voices, steps) in enumerate(strums):
        first = top - sum(steps)
        ev += strum(first, top + length, steps, voices, vel, 0x40, CH, rank=i)
        if scoop and i == 0:
            # a semitone low from the first string, up to pitch on the beat
            ev.append(raw(first, 0xE0, ["00", "20"], rank=1))
            ev.append(raw(160, 0xE0, ["00", "20"], rank=0))
            ev.append(raw(160, 0xE0, ["00", "40"], rank=1))
    if keep:
        ev += [on(span - 160, CH, keep, 1, rank=95, explicit=True),
               off(span, CH, keep, 0x40, rank=95, explicit=True)]
    return text(ev, span)


def beats(count, vels, second_from=None, steps_seed=0, scoop=False):
    out = []
    for b in range(count):
        voices = SECOND if second_from is not None and b >= second_from else VOICES
        steps = STEPS[(b + steps_seed) % 3] if b else STEPS[(1 + steps_seed) % 3]
        top = 160 + b * Q
        out.append((top, 160, vels[b % 2], voices, steps))
    if scoop:
        out[0] = (20, 300, vels[0], VOICES, STEPS[1])
    return out


def comping(t):
    lo, hi = 0x47, 0x6E
    t.add("rhythms", "1", guitar(480, [(160, 160, 0x5A, VOICES, STEPS[0])], "24"))
    t.add("rhythms", "151", guitar(960, [(160, 320, 0x5F, VOICES, STEPS[0])], "30"))
    t.add("rhythms", "152", guitar(480, [(20, 300, 0x5F, VOICES, STEPS[2])], "30"))
    seen = []
    for i in range(12):
        if i == 0:
            t.add("rhythms", "2", Q_2, "quoted")
            seen.append(Q_2)
            continue
        x = guitar(960, beats(2, (lo, hi), steps_seed=i), "24")
        t.add("rhythms", "2", x)
    t.add("rhythms", "2", Q_2SCOOP, "quoted")
    for i in range(11):
        if i == 10:
            x = guitar(1440, beats(3, (lo, hi), scoop=True), "24", scoop=True)
        else:
            second = 2 if i in (3, 5, 7, 9) else None
            x = guitar(1440, beats(3, (lo, hi), second, steps_seed=i // 2), "24")
        t.add("rhythms", "3", x)
    for i in range(11):
        if i == 10:
            x = guitar(1920, beats(4, (lo, hi), scoop=True), "24", scoop=True)
        else:
            second = 2 if 6 <= i <= 9 else None
            x = guitar(1920, beats(4, (lo, hi), second, steps_seed=i), "24")
        t.add("rhythms", "4", x)
    final = strum(140, 2880, STEPS[0], VOICES, 0x6E, 0, CH)
    t.add("rhythms", "0", text(final, 2880))
    rolled = []
    for i, (v, at) in enumerate(zip(reversed(VOICES), (0, 29, 66, 110, 160))):
        rolled += [on(at, CH, v, 1, rank=i), off(1920, CH, v, 0, rank=4 - i)]
    t.add("rhythms", "0n", text(rolled, 1920))
    # the pre set: the Charleston and held strums
    H = 0x6E
    t.add("rhythms", "p1", guitar(480, [(160, 320, H, VOICES, STEPS[0])]))
    t.add("rhythms", "p151", guitar(960, [(160, 160, H, VOICES, STEPS[0])], "30"))
    t.add("rhythms", "p151", guitar(960, [(160, 640, H, VOICES, STEPS[1])], "30"))
    t.add("rhythms", "p152", guitar(480, [(20, 180, H, VOICES, STEPS[0])], "m1"))
    t.add("rhythms", "p152", Q_P152, "quoted")
    t.add("rhythms", "p2", guitar(960, [(160, 160, H, VOICES, STEPS[0])], "m1"))
    t.add("rhythms", "p2", guitar(960, [(160, 160, H, VOICES, STEPS[1])], "m1"))
    t.add("rhythms", "p2", guitar(960, [(160, 640, H, VOICES, STEPS[2])], "30"))
    t.add("rhythms", "p2", guitar(960, [(20, 140, H, VOICES, STEPS[0])], "m1"))
    t.add("rhythms", "p2", guitar(960, [(20, 780, H, VOICES, STEPS[1])], "30"))
    charleston = lambda a, b, s=0: [(160, a, H, VOICES, STEPS[s]), (960, b, H, VOICES, STEPS[2])]
    t.add("rhythms", "p3", guitar(1440, charleston(160, 160), "m1"))
    t.add("rhythms", "p3", guitar(1440, charleston(160, 160, 1), "m1"))
    t.add("rhythms", "p3", guitar(1440, charleston(640, 160), "m1"))
    t.add("rhythms", "p3", guitar(1440, charleston(160, 480)))
    t.add("rhythms", "p4", guitar(1920, charleston(160, 160), "m1"))
    t.add("rhythms", "p4", guitar(1920, charleston(160, 160, 1), "m1"))
    t.add("rhythms", "p4", guitar(1920, charleston(640, 160), "m1"))
    t.add("rhythms", "p4", guitar(1920, charleston(160, 640), "m1"))
    for prefix in ("", "p"):
        for code, span in (("1", 480), ("151", 960), ("152", 480), ("2", 960), ("3", 1440),
                           ("4", 1920)):
            x = "00 90 32 00 87 40 80 32 00" if code == "2" else silent(span, CH, "32")
            quoted = code == "2" and not prefix
            t.add("rhythms", prefix + code + "n", x, "quoted" if quoted else "authored")


PARTS = [g for g, _ in TRAD_GROUPS] + ["+", "^7#5", "-#5", "root"]  # parents come first
Q_4MAJ7 = ("00 91 R18 64 83 60 91 R17 70 00 81 R18 00 83 60 91 R15 64 00 81 R17 00 83 60 91 R13 70 "
           "00 81 R15 00 83 60 81 R13 00")
Q_3DOM7 = ("00 91 R18 64 83 60 91 R22 70 00 81 R18 00 82 40 91 R24 78 00 81 R22 00 81 20 91 R1F 64 "
           "00 81 R24 40 83 60 81 R1F 00")
TWO_VOICE = ("00 91 R2B 64 83 60 91 R24 70 82 40 81 R2B 00 81 20 91 R2B 64 00 81 R24 00 83 60 91 R24 "
             "70 82 40 81 R2B 00 81 20 81 R24 00")


def trio_lines():
    """The guitar trio's lines table, key for key and entry for entry: the plain
    keys of this style are that table (written by tools/styles/swing)."""
    path = os.path.join(TABLES, "JazzGuitarTrio.tsv")
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) == 4 and cells[0] == "lines":
                rows.append(cells[1:])
    return rows


# Fifth pairs (low, high) of the pre-set lines, by group; None: root and octave only.
FIFTHS = {g: (0x1F, 0x2B) for g in ("fifths", "7sus", "sus", "dom7", "dom7#11", "maj7", "maj7#11",
                                    "min", "min7")}
FIFTHS.update({g: (0x1E, 0x2A) for g in ("dom7alt", "h7", "dim")})
FIFTHS.update({g: (0x20, 0x2C) for g in ("+", "^7#5", "-#5")})
P3_TOP = {g: 0x2B for g in ("fifths", "7sus", "sus", "maj7", "maj7#11", "min", "min7")}
P3_TOP["-#5"] = 0x2C


def legato(notes, span):
    ev = []
    for i, (start, value) in enumerate(notes):
        end = notes[i + 1][0] if i + 1 < len(notes) else span
        ev += note(start, end - start, BASS, r(value), 0x64)
    return text(ev, span)


def pre_lines(part):
    e = {"1": [legato([(0, 0x24 if part == "dim" else 0x18)], 480)],
         "151": [legato([(0, 0x24)], 800), legato([(0, 0x18)], 800)],
         "152": [legato([(0, 0x24)], 640), legato([(0, 0x18)], 640)],
         "2": [legato([(0, 0x24)], 960), legato([(0, 0x18)], 960)]}
    top = P3_TOP.get(part, 0x24)
    e["3"] = [legato([(0, 0x24)], 1440)] * 3 + [legato([(0, 0x18)], 1440),
                                                legato([(0, 0x24), (960, top)], 1440)]
    pair = FIFTHS.get(part)
    if pair:
        lo, hi = pair
        e["4"] = [legato([(0, 0x24), (960, lo)], 1920)] * 2 + \
            [legato([(0, 0x24), (960, hi)], 1920)] * 2 + \
            [legato([(0, 0x24), (960, 0x30)], 1920)] * 2 + \
            [legato([(0, 0x24), (800, hi), (1440, 0x30)], 1920),
             legato([(0, 0x18), (800, 0x18), (960, lo)], 1920),
             legato([(0, 0x18), (960, lo), (1760, 0x18)], 1920)]
    else:
        e["4"] = [legato([(0, 0x24), (960, 0x30)], 1920)] * 4 + \
            [legato([(0, 0x24), (800, 0x24), (1440, 0x30)], 1920),
             legato([(0, 0x18), (800, 0x18), (960, 0x18)], 1920),
             legato([(0, 0x24), (960, 0x18), (1760, 0x24)], 1920)]
    return e


Q_P4DOM7 = ("00 91 R18 64 86 20 81 R18 00 00 91 R18 64 81 20 81 R18 00 00 91 R1F 64 87 40 81 R1F "
            "00")


# Texts this style's description quotes at plain keys.
QUOTED_PLAIN = {("4maj7", Q_4MAJ7), ("4maj7", TWO_VOICE), ("4maj7#11", TWO_VOICE),
                ("3dom7", Q_3DOM7), ("3n", "00 91 24 00 8B 20 81 24 00")}


def bass(t):
    t.extend(group_rows(TRAD_GROUPS))
    for key, provenance, x in trio_lines():
        if (key, x) in QUOTED_PLAIN:
            provenance = "quoted"
        t.add("lines", key, x, provenance)
    for part in PARTS:
        for code, entries in pre_lines(part).items():
            for i, x in enumerate(entries):
                if part == "dom7" and code == "4" and i == 7:
                    t.add("lines", "p4dom7", Q_P4DOM7, "quoted")
                else:
                    t.add("lines", "p" + code + part, x)
    for code, span in (("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        x = "00 91 24 00 8B 20 81 24 00" if code == "3" else silent(span, BASS, "24")
        for _ in range(2 if code in ("151", "152") else 1):
            t.add("lines", "p" + code + "n", x)


KICK, STICK, SNARE, CLOSED, PEDAL, LOWTOM, OPEN, CRASH, BONGO = (
    "23", "25", "26", "2A", "2C", "2D", "2E", "31", "3C")
Q_24 = ("00 99 23 1C 00 3C 46 83 60 99 23 1C 00 2C 3C 00 3C 4D 00 89 23 00 00 3C 40 82 40 99 3C 2D "
        "00 89 3C 40 81 20 89 23 00 00 2C 00 00 3C 40")
Q_P24 = ("00 99 23 1B 00 2A 37 00 2E 32 83 60 89 2A 00 00 99 2A 2D 00 2C 1E 00 89 23 00 00 2E 00 82 "
         "40 89 2A 00 00 99 2A 29 00 2E 23 00 89 2C 00 81 20 89 2A 00 00 2E 00")


def dh(start, token, velocity, length):
    return note(start, length, DRUMS, token, velocity, 0x40 if token == BONGO else 0)


def plain_bar(beats, last=False, first=False):
    """The 4/4 bar cut to `beats`; the last bar adds the set-up of its meter."""
    ev = []
    cells = {
        0: [(KICK, 0x1C, 480), (BONGO, 0x46, 480)],
        480: [(KICK, 0x1C, 480), (PEDAL, 0x3C, 480), (LOWTOM, 0x5A, 320), (BONGO, 0x4D, 320)],
        800: [(LOWTOM, 0x5A, 320), (BONGO, 0x2D, 160)],
        960: [(KICK, 0x1C, 480), (BONGO, 0x46, 480)],
        1440: [(KICK, 0x1C, 480), (STICK, 0x68, 160), (PEDAL, 0x3C, 480), (BONGO, 0x4E, 320)],
        1760: [(BONGO, 0x2E, 160)],
    }
    span = beats * Q
    if beats == 3:
        cells[800] = [(LOWTOM, 0x5A, 320), (BONGO, 0x2D, 160)]
    if beats == 2:
        cells[480] = [c for c in cells[480] if c[0] != LOWTOM]
        cells[800] = [(BONGO, 0x2D, 160)]
    if first and beats == 3:
        cells[0] = [(KICK, 0x4B, 480), (CRASH, 0x3C, 480)]
    if last and beats == 4:
        cells[1440] = [(SNARE, 0x79, 160), (PEDAL, 0x3C, 480), (BONGO, 0x4E, 320)]
        cells[1760] = [(KICK, 0x54, 160), (CRASH, 0x3D, 160)]
    if last and beats == 3:
        cells[1280] = [(SNARE, 0x71, 160)]
    if last and beats == 2:
        cells[480] = [(PEDAL, 0x3C, 480), (BONGO, 0x4D, 320)]
        cells[800] = [(KICK, 0x64, 160), (CRASH, 0x3C, 160)]
    for t_, hits in cells.items():
        if t_ >= span:
            continue
        for token, vel, length in hits:
            ev += dh(t_, token, vel, min(length, span - t_))
    return text(ev, span)


def pre_figure(start, kick=True, pedal=True, shift=False, first=False):
    """The two-beat hi-hat figure from `start`; `shift` puts its swung-eighth
    strokes after the first beat and gives the second beat the first-beat hats."""
    ev = []
    if first:
        ev += dh(start, KICK, 0x4E, 480) + dh(start, CLOSED, 0x37, 480) + dh(start, CRASH, 0x32, 480)
    else:
        if kick:
            ev += dh(start, KICK, 0x1B, 480)
        ev += dh(start, CLOSED, 0x37, 320 if shift else 480) + dh(start, OPEN, 0x32, 320 if shift else 480)
    if shift:
        ev += dh(start + 320, CLOSED, 0x29, 160) + dh(start + 320, OPEN, 0x23, 160)
        ev += dh(start + 480, CLOSED, 0x37, 480) + dh(start + 480, OPEN, 0x32, 480)
        return ev
    ev += dh(start + 480, CLOSED, 0x2D, 320)
    if pedal:
        ev += dh(start + 480, PEDAL, 0x1E, 320)
    ev += dh(start + 800, CLOSED, 0x29, 160) + dh(start + 800, OPEN, 0x23, 160)
    return ev


def snares(ticks, vel=0x3C):
    return sum((dh(t_, SNARE, vel, 160) for t_ in ticks), [])


def one_beat(start, kick=True):
    ev = dh(start, KICK, 0x1B, 480) if kick else []
    return ev + dh(start, CLOSED, 0x37, 480) + dh(start, OPEN, 0x32, 480)


def drums(t):
    for kind in ("first", "middle"):
        t.add("grooves", "24" + kind, Q_24, "quoted")
    t.add("grooves", "24last", plain_bar(2, last=True))
    t.add("grooves", "34first", plain_bar(3, first=True))
    t.add("grooves", "34middle", plain_bar(3))
    t.add("grooves", "34last", plain_bar(3, last=True))
    t.add("grooves", "44first", plain_bar(4))
    t.add("grooves", "44middle", plain_bar(4))
    t.add("grooves", "44last", plain_bar(4, last=True))
    # pre set
    t.add("grooves", "p24first", Q_P24, "quoted")
    t.add("grooves", "p24middle", Q_P24, "quoted")
    p24last = one_beat(0) + dh(480, CLOSED, 0x2D, 320) + dh(480, PEDAL, 0x1E, 320)
    p24last += dh(800, KICK, 0x55, 160) + dh(800, CLOSED, 0x29, 160) + dh(800, CRASH, 0x34, 160)
    t.add("grooves", "p24last", text(p24last, 960))
    two = pre_figure(0) + pre_figure(960)
    t.add("grooves", "p44first", text(pre_figure(0, first=True) + pre_figure(960), 1920))
    for _ in range(3):
        t.add("grooves", "p44middle", text(two, 1920))
    t.add("grooves", "p44middle", text(two + snares([1280, 1760]), 1920))
    t.add("grooves", "p44middle", text(two + snares([0, 800]), 1920))
    # 5: the swung-eighth strokes after beat 3; beat 4 takes the beat-1 hats
    t.add("grooves", "p44middle", text(pre_figure(0) + pre_figure(960, shift=True), 1920))
    t.add("grooves", "p44middle", text(pre_figure(0, shift=True) + pre_figure(960), 1920))
    last = pre_figure(0) + one_beat(960) + dh(1280, CLOSED, 0x29, 160) + snares([0, 800]) + \
        snares([1280], 0x4B)
    last += dh(1440, KICK, 0x4A, 480) + dh(1440, SNARE, 0x45, 160) + dh(1440, CLOSED, 0x2D, 320) + \
        dh(1440, OPEN, 0x3B, 480) + dh(1440, CRASH, 0x30, 480)
    last += dh(1760, SNARE, 0x56, 160) + dh(1760, CLOSED, 0x29, 160)
    t.add("grooves", "p44last", text(last, 1920))
    three = pre_figure(0) + one_beat(960)
    p34 = [three, three, three + snares([800, 1280]), three + snares([800, 1280]),
           three + snares([0, 800]), three + snares([0, 800])]
    moved = one_beat(0) + dh(480, CLOSED, 0x2D, 320) + dh(480, PEDAL, 0x1E, 320) + \
        one_beat(800) + dh(1280, CLOSED, 0x29, 160) + dh(1280, OPEN, 0x23, 160)
    p34.append(moved)
    p34.append(pre_figure(0, shift=True) + one_beat(960))
    for ev in p34:
        t.add("grooves", "p34middle", text(ev, 1440))
    t.add("grooves", "p34first", text(pre_figure(0, first=True) + one_beat(960), 1440))
    t.add("grooves", "p34last", text(p34[0], 1440))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 2880, "0n": 1920})
    t.spans("lines", {"151": 800, "152": 640, "0": 3840})
    comping(t)
    bass(t)
    drums(t)
    return t
