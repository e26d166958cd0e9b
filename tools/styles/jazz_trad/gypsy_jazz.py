"""Gypsy Jazz (JazzGypsyJazz): la pompe guitar, detached two-thirds bass, and a
hand-percussion kit on every beat. No pre set: every chorus alike.

Comping: strums m1..m5 at steps of 4, 6, 5, 5 ticks with the top note on the
target tick; long strums velocity 80 released about half a beat after, chops
velocity 89 released 80 ticks after the top note; a velocity-1 m1 keeps time to
the end. Pattern time 160 is the first beat (320-tick pickup).
Bass: each note on a beat for 320 ticks, the rest of the beat silent; the note
sequences per group are fixed; a silent R24 carries the last 160 ticks.
Drums: bass drum, hand clap, low floor tom and high tom on every beat, louder on
2 and 4, pedal hi-hat on 2 and 4 (2 and 3 in 3/4); variations add a high-tom
stroke on the swung eighth.
"""
from common import Q, SWING_GROUPS, Table, group_rows, note, off, on, r, silent, text
from comping import VOICES, filler, strum

CH, BASS, DRUMS = 1, 2, 10
LONG, CHOP = 0x50, 0x59
STEPS = [4, 6, 5, 5]

Q2 = ("81 0C 90 m1 50 04 90 m2 50 06 90 m3 50 05 90 m4 50 05 90 m5 50 81 72 80 m1 00 00 m2 00 00 "
      "m3 00 00 m4 00 00 m5 00 81 5A 90 m1 59 04 90 m2 59 06 90 m3 59 05 90 m4 59 05 90 m5 59 50 80 "
      "m1 40 00 m2 40 00 m3 40 00 m4 40 00 m5 40 50 90 m1 01 81 20 80 m1 00")
Q152 = ("00 90 m1 50 04 90 m2 50 06 90 m3 50 05 90 m4 50 05 90 m5 50 81 5C 80 m1 00 00 m2 00 00 m3 "
        "00 00 m4 00 00 m5 00 50 90 m1 50 00 m1 01 81 20 80 m1 40 00 m1 40")


def comping(t):
    one = strum(140, 400, STEPS, velocity=LONG) + filler(422, 480)
    t.add("rhythms", "1", text(one, 480))
    t.add("rhythms", "151", Q2, "quoted")
    t.add("rhythms", "152", Q152, "quoted")
    t.add("rhythms", "2", Q2, "quoted")
    three = strum(140, 397, STEPS, velocity=LONG)
    three += strum(620, 720, STEPS, velocity=CHOP, off_velocity=0x40, rank=1)
    three += strum(1100, 1200, STEPS, velocity=CHOP, off_velocity=0x40, rank=2)
    t.add("rhythms", "3", text(three + filler(1280, 1440), 1440))
    four = strum(140, 411, STEPS, velocity=LONG)
    four += strum(620, 720, STEPS, velocity=CHOP, off_velocity=0x40, rank=1)
    four += strum(1100, 1371, STEPS, velocity=LONG, rank=2)
    four += strum(1580, 1680, STEPS, velocity=CHOP, off_velocity=0x40, rank=3)
    t.add("rhythms", "4", text(four + filler(1760, 1920), 1920))
    t.add("rhythms", "0", text(strum(160, 2484, [5, 5, 5, 5], velocity=LONG), 2484))
    rolled = []
    for i, (v, at) in enumerate(zip(reversed(VOICES), (0, 29, 66, 110, 160))):
        rolled += [on(at, CH, v, 1, rank=i), off(1920, CH, v, 0, rank=4 - i)]
    t.add("rhythms", "0n", text(rolled, 1920))
    t.add("rhythms", "1n", "00 90 32 00 83 60 80 32 00", "quoted")
    for code, span in [("151", 960), ("152", 480), ("2", 960), ("3", 1440), ("4", 1920)]:
        t.add("rhythms", code + "n", silent(span, CH, "32"))


N = {"E1": 0x1C, "F1": 0x1D, "F#1": 0x1E, "G1": 0x1F, "G#1": 0x20, "Bb1": 0x22, "C2": 0x24,
     "D2": 0x26, "Eb2": 0x27, "E2": 0x28, "F2": 0x29, "F#2": 0x2A, "G2": 0x2B, "G#2": 0x2C,
     "C3": 0x30}


def seq(text_):
    return [[int(x[1:], 16) for x in alt.split()] for alt in text_.split(";")]


DOM3 = "R24 R24 R28; R24 R24 R24; R24 R28 R24; R24 R22 R24"
MAJ3 = "R24 R1F R24; R24 R26 R28; R24 R24 R28; R24 R24 R24; R24 R28 R2B"
MAJ4 = ("R24 R24 R28 R28; R24 R24 R2B R2B; R24 R24 R28 R24; R24 R24 R1F R1F; R24 R24 R2B R2B; "
        "R24 R1C R1D R1F; R24 R24 R26 R28")
MIN3 = "R24 R1F R24; R24 R24 R24; R24 R26 R27"
MIN4 = "R24 R24 R2B R2B; R24 R24 R27 R27; R24 R24 R26 R27; R24 R24 R1F R1F"
SUS3 = "R24 R1F R24; R24 R24 R2B"
SUS4 = "R24 R29 R2B R24; R24 R24 R1F R24; R24 R24 R1F R1F"
DIM3 = "R24 R24 R24; R24 R2A R24; R24 R24 R27; R24 R24 R2A"
DIM4 = "R24 R24 R27 R27; R24 R24 R2A R2A; R24 R27 R27 R2A; R24 R1E R1E R24"
ALT4 = "R24 R24 R28 R28; R24 R24 R28 R24; R24 R24 R22 R22; R24 R24 R1C R1C; R24 R24 R30 R30"
# The 3- and 4-beat note sequences of each group part.
LINES = {
    "dom7": (DOM3, "R24 R24 R28 R28; R24 R24 R28 R24; R24 R24 R22 R22; R24 R24 R2B R2B; "
                   "R24 R1C R1D R1F; R24 R24 R30 R30"),
    "dom7#11": (DOM3, "R24 R24 R28 R28; R24 R24 R28 R24; R24 R24 R22 R22; R24 R24 R30 R30"),
    "dom7#5": (DOM3, "R24 R24 R28 R28; R24 R24 R28 R24; R24 R24 R22 R22; R24 R24 R20 R20; "
                     "R24 R24 R1C R1C; R24 R24 R30 R30"),
    "-#5": ("R24 R20 R24; R24 R24 R24; R24 R26 R27",
            "R24 R24 R2C R2C; R24 R24 R27 R27; R24 R24 R26 R27; R24 R24 R20 R20"),
    "+": ("R24 R24 R28; R24 R24 R24; R24 R24 R2C", "R24 R24 R2C R24; R24 R24 R28 R28; R24 R20 R24 R24"),
    "^7#5": ("R24 R24 R24; R24 R24 R28; R24 R20 R24",
             "R24 R24 R28 R28; R24 R24 R20 R20; R24 R28 R28 R24; R24 R24 R26 R28"),
    "add9": ("R24 R1F R24; R24 R24 R1F", "R24 R24 R2B R2B"),
    "2": ("R24 R1F R24", "R24 R24 R2B R2B; R24 R24 R1F R1F"),
    "5": ("R24 R1F R24", "R24 R24 R2B R2B; R24 R1F R24 R2B; R24 R2B R24 R2B; R24 R1F R24 R1F"),
    "root": ("R24 R30 R24", "R24 R24 R30 R30; R24 R24 R24 R24; R24 R24 R24 R24; R24 R30 R24 R30; "
                            "R30 R30 R24 R24"),
}
for part in ("dom7alt", "7b9", "7#9", "13b9", "13#9"):
    LINES[part] = (DOM3, ALT4)
for part in ("maj", "maj6", "maj7", "maj7#11"):
    LINES[part] = (MAJ3, MAJ4)
for part in ("-", "-b6", "min6", "min7", "minmaj7"):
    LINES[part] = (MIN3, MIN4)
for part in ("sus", "7sus", "7b9sus", "7b13sus", "7susadd3"):
    LINES[part] = (SUS3, SUS4)
for part in ("o7", "h7"):
    LINES[part] = (DIM3, DIM4)
PARTS = [g for g, _ in SWING_GROUPS] + ["+", "-", "-#5", "-b6", "13#9", "13b9", "2", "5", "7#9",
                                        "7b13sus", "7b9sus", "7susadd3", "^7#5", "add9", "maj",
                                        "sus", "root", "n"]
Q4DOM7 = ("00 91 R24 64 82 40 81 R24 00 81 20 91 R24 70 82 40 81 R24 00 81 20 91 R28 65 82 40 81 "
          "R28 00 81 20 91 R28 70 82 40 81 R28 00 00 91 R24 00 81 20 81 R24 00")


def detached(notes, root_line=False):
    """One note per beat, 320 ticks each; a silent R24 over the last 160 ticks."""
    accents = [0x64, 0x70, 0x65, 0x70] if len(notes) > 2 else [0x64, 0x64]
    ev = []
    for i, value in enumerate(notes):
        vel = 0x64 if root_line else accents[i]
        ev += note(i * Q, 320, BASS, r(value), vel)
    span = len(notes) * Q
    ev += note(span - 160, 160, BASS, "R24", 0)
    return text(ev, span)


def bass(t):
    t.extend(group_rows(SWING_GROUPS))
    t.add("lines", "0", text(note(0, 2304, BASS, "R24", 0x64), 2304))
    one = "00 91 R24 64 82 40 81 R24 00 00 91 R24 00 81 20 81 R24 00"
    one51 = "00 91 R24 64 83 60 81 R24 00 00 91 R24 01 82 40 81 R24 00"
    for part in PARTS:
        if part == "n":
            for code, span in [("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440)]:
                t.add("lines", code + "n", silent(span, BASS, "24"))
            t.add("lines", "4n", "00 91 24 00 8F 00 81 24 00", "quoted")
            continue
        t.add("lines", "1" + part, one, "quoted" if part == "dom7" else "authored")
        t.add("lines", "151" + part, one51, "quoted" if part == "dom7" else "authored")
        t.add("lines", "152" + part,
              text(note(0, 480, BASS, "R24", 0x64) + note(480, 160, BASS, "R24", 1), 640))
        t.add("lines", "2" + part, detached([0x24, 0x24], part == "root"))
        if part == "dom7":
            t.add("lines", "2dom7", detached([0x24, 0x28]))
        three, four = LINES[part]
        for notes in seq(three):
            t.add("lines", "3" + part, detached(notes, part == "root"))
        for i, notes in enumerate(seq(four)):
            entry = detached(notes, part == "root")
            quoted = part == "dom7" and i == 0
            t.add("lines", "4" + part, Q4DOM7 if quoted else entry, "quoted" if quoted else "authored")


KICK, CLAP, FLOOR, PEDAL, HIGH = "23", "27", "29", "2C", "32"
Q24 = ("00 99 23 32 00 27 1B 00 29 1B 00 32 3C 82 40 89 29 00 81 20 99 23 32 00 27 29 00 29 29 00 "
       "2C 31 00 32 4A 00 89 23 00 00 27 00 00 32 00 82 40 89 29 00 81 20 89 23 00 00 27 00 00 2C "
       "00 00 32 00")


def hit(start, token, velocity, length=480):
    return note(start, length, DRUMS, token, velocity)


def beat(start, clap, high, clap_len=320, pedal=None, high_len=480, upbeat=None):
    ev = hit(start, KICK, 0x32) + hit(start, CLAP, clap, clap_len) + hit(start, FLOOR, clap, 320)
    if pedal:
        ev += hit(start, PEDAL, pedal)
    if upbeat:
        ev += hit(start, HIGH, high, 320) + hit(start + 320, HIGH, upbeat, 160)
    else:
        ev += hit(start, HIGH, high, high_len)
    return ev


def bar44(upbeats=(), pedal=0x32, beat3_up=None, beat4=None):
    ev = beat(0, 0x1B, 0x3C)
    ev += beat(480, 0x29, 0x4B, pedal=pedal, upbeat=0x50 if 2 in upbeats else None)
    ev += beat(960, 0x1B, 0x3C, upbeat=beat3_up)
    if beat4 == "fill":
        ev += beat(1440, 0x2D, 0x3C, pedal=pedal, upbeat=0x64)
    elif beat4 == "held":
        ev += beat(1440, 0x2D, 0x5A, pedal=pedal)
    else:
        ev += beat(1440, 0x2D, 0x4B, pedal=pedal, upbeat=0x50 if 4 in upbeats else None)
    return text(ev, 1920)


def bar34(upbeat2=False, last=False):
    if last:
        ev = beat(0, 0x1B, 0x3C, 480, upbeat=0x4A)
        ev += beat(480, 0x29, 0x3C, 480, pedal=0x2D, upbeat=0x3C)
        ev += beat(960, 0x1B, 0x64, 480, pedal=0x2D, upbeat=0x6E)
        return text(ev, 1440)
    ev = beat(0, 0x1B, 0x3C, 480)
    ev += beat(480, 0x29, 0x4B, 480, pedal=0x2C, upbeat=0x50 if upbeat2 else None)
    ev += beat(960, 0x1B, 0x3C, 480, pedal=0x2C)
    return text(ev, 1440)


def drums(t):
    for kind in ("first", "middle", "last"):
        t.add("grooves", "24" + kind, Q24, "quoted")
    t.add("grooves", "34first", bar34())
    for _ in range(4):
        t.add("grooves", "34middle", bar34())
    t.add("grooves", "34middle", bar34(upbeat2=True))
    t.add("grooves", "34last", bar34(last=True))
    t.add("grooves", "44first", bar44())
    for _ in range(5):
        t.add("grooves", "44middle", bar44())
    for upbeats in ((2, 4), (4,), (2,)):
        t.add("grooves", "44middle", bar44(upbeats))
    t.add("grooves", "44last", bar44(pedal=0x31, beat3_up=0x64, beat4="fill"))
    t.add("grooves", "44last", bar44(pedal=0x31, beat3_up=0x64, beat4="held"))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 2484, "0n": 1920})
    t.spans("lines", {"151": 800, "152": 640, "0": 2304})
    comping(t)
    bass(t)
    drums(t)
    return t
