"""Trad Jazz (JazzTradJazz): banjo strums on every beat, tuba on 1 and 3, drums
with a snare figure in the first and last chorus and a hi-hat figure between.

Comping: upward strums of the m voicing, 5 ticks between strings, released 160
ticks after the first string; velocities 60/110 alternating so beats 2 and 4
carry the accent; a velocity-1 m1 keeps time over the last 160 ticks. Pattern
time 160 is the chord's first beat (320-tick pickup).
Bass: short notes (320 ticks, 480 for the first of a 3-beat line) on beat 1 and
on the second sounding beat, the note of that beat by group; a velocity-1 filler
over the last 160 ticks.
Drums: every stroke 160 ticks unless stated; first bars equal the first middle
bar, last bars add the vibraslap on the last beat.
"""
from common import Q, ROOT_GROUPS, Table, group_rows, note, off, on, r, silent, text
from comping import filler, strum

CH, BASS, DRUMS = 1, 2, 10
STEPS = [5, 5, 5, 5]

QUOTED_4 = ("81 20 90 m1 3C 05 90 m2 3C 05 90 m3 3C 05 90 m4 3C 05 90 m5 3C 81 0C 80 m1 00 00 m2 "
            "00 00 m3 00 00 m4 00 00 m5 00 82 40 90 m1 6E 05 90 m2 6E 05 90 m3 6E 05 90 m4 6E 05 "
            "90 m5 6E 81 0C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 82 40 90 m1 3C 05 90 m2 "
            "3C 05 90 m3 3C 05 90 m4 3C 05 90 m5 3C 81 0C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 "
            "m5 00 82 40 90 m1 6E 05 90 m2 6E 05 90 m3 6E 05 90 m4 6E 05 90 m5 6E 81 0C 80 m5 00 "
            "00 m1 00 00 m2 00 00 m3 00 00 m4 00 00 90 m1 01 81 20 80 m1 00")
QUOTED_151_2 = ("00 90 m5 46 08 90 m4 46 06 90 m3 46 06 90 m2 46 05 90 m1 46 70 80 m1 00 00 m2 00 "
                "00 m3 00 00 m4 00 00 m5 00 17 90 m1 6E 05 90 m2 6E 05 90 m3 6E 05 90 m4 6E 05 90 "
                "m5 6E 81 0C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 00 m5 00 82 40 90 m1 3C 05 90 m2 "
                "3C 05 90 m3 3C 05 90 m4 3C 05 90 m5 3C 81 0C 80 m1 00 00 m2 00 00 m3 00 00 m4 00 "
                "00 m5 00 00 90 m1 01 81 20 80 m1 00")
QUOTED_0 = ("85 00 90 m1 6E 05 90 m2 6E 05 90 m3 6E 05 90 m4 6E 05 90 m5 6E 83 4C 80 m1 00 00 m2 "
            "00 00 m3 00 00 m4 00 00 m5 00")
QUOTED_0N = ("00 90 m5 01 1D m4 01 25 m3 01 2C m2 01 32 m1 01 8D 60 80 m1 00 00 m2 00 00 m3 00 00 "
             "m4 00 00 m5 00")
QUOTED_4N = "00 90 32 00 8F 00 80 32 00"


def strums(span, beats_velocities):
    """Strums on the given pattern times with their velocities, then the filler."""
    ev = []
    for i, (t, vel) in enumerate(beats_velocities):
        ev += strum(t, t + 160, STEPS, velocity=vel, rank=i)
    ev += filler(span - 160, span)
    return text(ev, span)


def comping(t):
    lo, hi = 0x3C, 0x6E
    t.add("rhythms", "0", QUOTED_0, "quoted")
    t.add("rhythms", "0n", QUOTED_0N, "quoted")
    t.add("rhythms", "1", strums(480, [(160, 0x5A)]))
    t.add("rhythms", "151", strums(960, [(160, hi), (640, lo)]))
    t.add("rhythms", "151", QUOTED_151_2, "quoted")
    t.add("rhythms", "152", strums(480, [(0, hi)]))
    t.add("rhythms", "2", strums(960, [(160, lo), (640, hi)]))
    t.add("rhythms", "3", strums(1440, [(160, lo), (640, hi), (1120, hi)]))
    t.add("rhythms", "4", QUOTED_4, "quoted")
    for code, span in [("1", 480), ("151", 960), ("152", 480), ("2", 960), ("3", 1440),
                       ("4", 1920)]:
        if code == "4":
            t.add("rhythms", "4n", QUOTED_4N, "quoted")
        else:
            t.add("rhythms", code + "n", silent(span, CH, "32"))


# The note of the second sounding beat: (code 2 fourth entry, code 3 fourth entry,
# code 4 entries 1-5 on beat 3).
SECOND = {
    "root5": (0x1F, 0x1F, [0x1F] * 5),
    "rootb5": (0x1F, 0x1E, [0x1E] * 5),
    "root#5": (0x20, 0x1F, [0x20] * 5),
    "root": (0x18, 0x18, [0x24, 0x18, 0x18, 0x24, 0x24]),
}
# Code 1 is the same for every group; its first line starts a semitone below the
# low root, as given (kept, and marked).
CODE1 = ["00 91 R17 64 82 40 91 R24 01 00 81 R17 00 81 20 81 R24 00",
         "00 91 R24 64 82 40 91 R31 01 00 81 R24 00 81 20 81 R31 00"]
QUOTED_LINES = {
    ("2root5", 3): ("00 91 R24 64 82 40 81 R24 00 81 20 91 R1F 64 82 40 91 R24 01 00 81 R1F 40 "
                    "81 20 81 R24 40"),
    ("4root5", 0): ("00 91 R18 64 82 40 81 R18 00 85 00 91 R1F 64 82 40 81 R1F 40 83 60 91 R24 "
                    "01 81 20 81 R24 40"),
}


def line(span, notes):
    """notes: (start, length, value); the first released with 00, later ones with 40;
    a velocity-1 R24 over the last 160 ticks."""
    ev = []
    for i, (start, length, value) in enumerate(notes):
        ev += note(start, length, BASS, r(value), 0x64, 0 if i == 0 else 0x40)
    ev += [on(span - 160, BASS, "R24", 1), off(span, BASS, "R24", 0x40 if len(notes) > 1 else 0)]
    return text(ev, span)


def bass_entries(group):
    two, three, four = SECOND[group]
    rows = {}
    rows["1"] = CODE1
    rows["151"] = [line(800, [(0, 320, 0x24)])]
    rows["152"] = [line(640, [(0, 320, 0x24)])]
    low2 = line(960, [(0, 320, 0x18)])
    rows["2"] = [low2, low2, low2, line(960, [(0, 320, 0x24), (480, 320, two)])]
    low3 = line(1440, [(0, 480, 0x18)])
    rows["3"] = [low3, low3, low3, line(1440, [(0, 480, 0x24), (960, 320, three)])]
    firsts = [0x18, 0x24, 0x18, 0x24]
    rows["4"] = [line(1920, [(0, 320, firsts[i]), (960, 320, four[i])]) for i in range(4)]
    last = [0x18, 0x24, 0x18] if group == "root" else [0x24, four[4], 0x24]
    rows["4"].append(line(1920, [(0, 320, last[0]), (960, 320, last[1]), (1440, 320, last[2])]))
    return rows


def bass(t):
    t.extend(group_rows(ROOT_GROUPS))
    t.add("lines", "0", "83 60 91 R18 64 83 60 81 R18 00", "quoted")
    for group, _ in ROOT_GROUPS:
        for code, entries in bass_entries(group).items():
            for i, entry in enumerate(entries):
                quoted = QUOTED_LINES.get((code + group, i))
                if code == "1":
                    t.add("lines", code + group, entry, "quoted-suspect" if i == 0 else "quoted")
                elif quoted is not None:
                    t.add("lines", code + group, quoted, "quoted")
                else:
                    t.add("lines", code + group, entry)
    for code, span in [("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440)]:
        t.add("lines", code + "n", silent(span, BASS, "24"))
    t.add("lines", "4n", "00 91 24 00 8F 00 81 24 00", "quoted")


KICK, SNARE, CLOSED, PEDAL, OPEN, SLAP = "23", "26", "2A", "2C", "2E", "3A"
QUOTED_44 = ("00 99 23 7F 00 2A 47 00 2E 38 81 20 89 23 40 00 2A 40 82 40 99 2C 46 00 89 2E 00 81 "
             "20 89 2C 40 81 20 99 2E 2E 81 20 89 2E 40 00 99 23 7F 00 2A 46 00 2E 38 81 20 89 23 "
             "40 00 2A 40 82 40 99 2C 46 00 89 2E 40 81 20 89 2C 40 81 20 99 2E 2E 81 20 89 2E 40")
QUOTED_P44 = ("00 99 23 7F 00 26 64 81 20 89 23 40 00 26 40 82 40 99 26 64 00 2C 46 3A 89 26 40 24 "
              "99 26 46 39 89 26 40 09 89 2C 00 2B 99 26 3C 3A 89 26 40 44 99 26 31 39 89 26 40 5E "
              "99 23 7F 00 26 64 81 20 89 23 40 00 26 40 82 40 99 26 6E 00 2C 46 81 20 89 26 40 00 "
              "2C 00 81 20 99 26 57 81 20 89 26 40")


def hit(start, token, velocity, length=160):
    return note(start, length, DRUMS, token, velocity, 0x40)


def pre_bar(beats, variant=0, last=False):
    ev = hit(0, KICK, 0x7F) + hit(0, SNARE, 0x64)
    if beats == 2 and variant == 1:
        ev += hit(480, SNARE, 0x6E) + hit(480, PEDAL, 0x46) + hit(800, SNARE, 0x57)
    else:
        # beat 2: a stroke and a three-stroke press, the pedal hi-hat under it
        ev += hit(480, SNARE, 0x64, 58) + hit(480, PEDAL, 0x46, 480 if beats == 2 else 160)
        ev += hit(574, SNARE, 0x46, 57) + hit(683, SNARE, 0x3C, 58) + hit(809, SNARE, 0x31, 57)
    if beats == 3:
        ev += hit(960, SNARE, 0x64) + hit(1280, SNARE, 0x57)
    if beats == 4:
        ev += hit(960, KICK, 0x7F) + hit(960, SNARE, 0x64)
        ev += hit(1440, SNARE, 0x6E) + hit(1440, PEDAL, 0x46) + hit(1760, SNARE, 0x57)
    return ev


def plain_bar(beats, variant=0):
    closed = [0x47, 0x46][variant]
    ev = hit(0, KICK, 0x7F) + hit(0, CLOSED, closed) + hit(0, OPEN, 0x38, 480)
    ev += hit(480, PEDAL, 0x46) + hit(800, OPEN, 0x2E)
    if beats == 3:
        ev += hit(960, CLOSED, 0x46) + hit(960, OPEN, 0x38, 480)
    if beats == 4:
        ev += hit(960, KICK, 0x7F) + hit(960, CLOSED, 0x46) + hit(960, OPEN, 0x38, 480)
        ev += hit(1440, PEDAL, 0x46) + hit(1760, OPEN, 0x2E)
    return ev


def last_bar(ev, beats):
    ev = list(ev) + hit((beats - 1) * Q, SLAP, 0x7F, 480)
    if beats == 3:
        ev += hit(960, KICK, 0x7F)
    return ev


def drums(t):
    for prefix, bar in (("p", pre_bar), ("", plain_bar)):
        for beats in (2, 3, 4):
            span = beats * Q
            meter = "%d4" % beats
            middles = [bar(beats, 0)] + ([bar(beats, 1)] if beats == 2 else [])
            texts = [text(ev, span) for ev in middles]
            quoted = {"p44": QUOTED_P44, "44": QUOTED_44}.get(prefix + meter)
            if quoted:
                texts = [quoted]
            prov = "quoted" if quoted else "authored"
            t.add("grooves", prefix + meter + "first", texts[0], prov)
            for x in texts:
                t.add("grooves", prefix + meter + "middle", x, prov)
            lastev = middles[-1]
            t.add("grooves", prefix + meter + "last", text(last_bar(lastev, beats), span))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 1120, "0n": 1920})
    t.spans("lines", {"151": 800, "152": 640, "0": 960})
    comping(t)
    bass(t)
    drums(t)
    return t
