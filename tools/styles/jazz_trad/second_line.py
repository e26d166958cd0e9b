"""Second Line (JazzSecondLine): two-bar grooves in all three parts.

Comping: block chords of the m voicing at velocity 100 (released with 40),
160-tick stabs or 480-tick holds, on the beat grid (480-tick pickup: pattern
time 0 is the first beat); a velocity-1 m1 fills the last 160 ticks where the
last chord ends early. Figures per key as the style describes them.
Bass: root and the group's fifth (root group: another C), a beat note 480
ticks, a swung-upbeat note 160; A and B bars differ in where the fifth enters.
Drums: the pre set plays snare on every swung eighth with accents and a
six-stroke roll; the plain set a ride figure on note 60 with splash and
feathered snare. First bars are the A bar, last bars the B bar with a crash.
"""
from common import Q, ROOT_GROUPS, Table, group_rows, note, off, on, r, silent, text
from comping import VOICES, block, filler

CH, BASS, DRUMS = 1, 2, 10
V = 0x64

Q4A = ("83 60 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 81 20 80 m1 40 00 m2 40 00 m3 40 00 "
       "m4 40 00 m5 40 85 00 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 81 20 80 m1 40 00 m2 40 "
       "00 m3 40 00 m4 40 00 m5 40 82 40 90 m1 01 81 20 80 m1 40")
Q4B = ("00 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 81 20 80 m1 40 00 m2 40 00 m3 40 00 m4 40 "
       "00 m5 40 85 00 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 81 20 80 m1 40 00 m2 40 00 m3 "
       "40 00 m4 40 00 m5 40 83 60 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 83 60 80 m1 40 00 "
       "m2 40 00 m3 40 00 m4 40 00 m5 40")
Q0 = ("83 60 90 m1 64 00 m2 64 00 m3 64 00 m4 64 00 m5 64 83 60 80 m1 40 00 m2 40 00 m3 40 00 m4 "
      "40 00 m5 40")


def chords(span, hits):
    """hits: (start, length); a filler closes the entry when the last chord ends early."""
    ev = []
    for i, (start, length) in enumerate(hits):
        ev += block(start, length, velocity=V, off_velocity=0x40, rank=i)
    end = max(s + n for s, n in hits)
    if end < span:
        ev += filler(span - 160, span, off_velocity=0x40)
    return text(ev, span)


def comping(t):
    t.add("rhythms", "0A", Q0, "quoted")
    t.add("rhythms", "0B", Q0, "quoted")
    for v in "AB":
        t.add("rhythms", "1" + v, chords(480, [(0, 160)]))
    t.add("rhythms", "1n", "00 90 32 00 83 60 80 32 00", "quoted")
    t.add("rhythms", "151", chords(800, [(0, 160)]))
    t.add("rhythms", "151n", silent(800, CH, "32"))
    t.add("rhythms", "152", chords(640, [(0, 160)]))
    t.add("rhythms", "152n", silent(640, CH, "32"))
    for v in "AB":
        for start in (0, 0, 0, 320):
            t.add("rhythms", "2" + v, chords(960, [(start, 160)]))
    t.add("rhythms", "2n", silent(960, CH, "32"))
    t.add("rhythms", "3A", chords(1440, [(480, 160), (1280, 160)]))
    t.add("rhythms", "3B", chords(1440, [(480, 160), (960, 480)]))
    t.add("rhythms", "3n", silent(1440, CH, "32"))
    t.add("rhythms", "4A", Q4A, "quoted")
    t.add("rhythms", "4B", Q4B, "quoted")
    t.add("rhythms", "4n", "00 90 32 00 8F 00 80 32 00", "quoted")


# The group's fifth, high and low; the root group answers with another C.
FIFTH = {"root": (0x30, 0x24), "root#5": (0x2C, 0x20), "root5": (0x2B, 0x1F), "rootb5": (0x2A, 0x1E)}
QUOTED_LINES = {
    "1": "00 91 R24 64 82 40 81 R24 00 00 91 R24 64 81 20 81 R24 00",
    ("4root5A", 0): ("00 91 R24 64 83 60 81 R24 00 82 40 91 R24 64 81 20 91 R2B 64 00 81 R24 00 "
                     "83 60 81 R2B 40 82 40 91 R2B 64 81 20 81 R2B 00"),
    ("4root5B", 0): ("00 91 R24 64 83 60 81 R24 40 82 40 91 R2B 64 81 20 81 R2B 40 82 40 91 R2B "
                     "64 81 20 91 R1F 64 00 81 R2B 40 83 60 81 R1F 40"),
}


def line(span, notes, filler_=None):
    ev = []
    for start, length, value in notes:
        ev += note(start, length, BASS, r(value), V, 0x40)
    if filler_:
        ev += [on(filler_[0], BASS, "R24", 1), off(span, BASS, "R24", 0x40)]
    return text(ev, span)


def bass_entries(group):
    hi, lo = FIFTH[group]
    e = {}
    e["151"] = [line(800, [(0, 320, 0x24)], (640,))]
    e["152"] = [line(640, [(0, 320, 0x24)], (480,))]
    two = [line(960, [(0, 480, root), (800, 160, root)]) for root in (0x24, 0x18)]
    e["2A"], e["2B"] = two, two
    # (root, upbeat root, fifth): three octave placements
    octaves = [(0x24, 0x24, hi), (0x18, 0x18, lo), (0x18, 0x24, hi)]
    e["3A"] = [line(1440, [(0, 480, a), (800, 160, b), (960, 480, f)]) for a, b, f in octaves]
    e["3B"] = [line(1440, [(0, 480, a), (800, 160, f), (1280, 160, f)]) for a, _, f in octaves]
    e["4A"] = [line(1920, [(0, 480, a), (800, 160, b), (960, 480, f), (1760, 160, f)])
               for a, b, f in octaves]
    # B: the fifth on the swung upbeats of 2 and 3, or held from the upbeat of 2;
    # beat 4 answers with the root or the fifth.
    # In the root group the low "fifth" is the root itself: the first line drops
    # to the low root instead, so that it differs from the second.
    b4 = [(0x24, hi, lo if lo != 0x24 else 0x18), (0x24, hi, 0x24), (0x18, lo, lo)]
    e["4B"] = [line(1920, [(0, 480, a), (800, 160, f), (1280, 160, f), (1440, 480, x)])
               for a, f, x in b4]
    held = 629 if group == "root" else 640
    b4held = [(0x24, hi, 0x24), (0x18, lo, 0x18), (0x24, lo, lo)]
    e["4B"] += [line(1920, [(0, 480, a), (800, held, f), (1440, 480, x)]) for a, f, x in b4held]
    return e


def bass(t):
    t.extend(group_rows(ROOT_GROUPS))
    t.add("lines", "0", "83 60 91 R18 64 83 60 81 R18 00", "quoted")
    for group, _ in ROOT_GROUPS:
        t.add("lines", "1" + group, QUOTED_LINES["1"], "quoted")
        for code, entries in bass_entries(group).items():
            key = code[:-1] + group + code[-1] if code[-1] in "AB" else code + group
            for i, entry in enumerate(entries):
                quoted = QUOTED_LINES.get((key, i))
                t.add("lines", key, quoted or entry, "quoted" if quoted else "authored")
    for code, span in [("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440)]:
        t.add("lines", code + "n", silent(span, BASS, "24"))
    t.add("lines", "4n", "00 91 24 00 8F 00 81 24 00", "quoted")


KICK, SNARE, PEDAL, CRASH, SPLASH, RIDE = "23", "26", "2C", "31", "37", "3C"
QP44A = ("00 99 23 7F 00 26 3C 81 20 89 23 40 00 26 40 81 20 99 26 3C 81 20 89 26 40 00 99 26 78 "
         "00 2C 3C 81 20 89 26 40 00 2C 00 81 20 99 26 3C 81 20 89 26 40 00 99 23 7F 00 26 3C 81 "
         "20 89 23 40 00 26 40 81 20 99 26 78 81 20 89 26 40 00 99 26 3C 00 2C 3C 81 20 89 26 40 "
         "00 2C 00 81 20 99 26 3C 81 20 89 26 40")
QP44B = ("00 99 23 7F 00 26 78 81 20 89 23 40 00 26 40 81 20 99 26 3C 81 20 89 26 40 00 99 26 3C "
         "00 2C 3C 81 20 89 26 40 00 2C 00 81 20 99 26 78 81 20 89 26 40 00 99 23 7F 00 26 3C 81 "
         "20 89 23 40 00 26 40 81 20 99 26 3C 81 20 89 26 40 00 99 23 7F 00 26 78 00 2C 3C 20 89 "
         "26 40 17 99 26 6E 20 89 26 40 1E 99 26 64 20 89 26 40 27 99 26 5A 20 89 26 40 2B 99 26 "
         "50 20 89 26 40 37 99 26 50 20 89 26 40 62 89 23 40 00 2C 00")
ROLL = [(0, 0x78), (55, 0x6E), (117, 0x64), (188, 0x5A), (263, 0x50), (350, 0x50)]


def hit(start, token, velocity, length=160):
    return note(start, length, DRUMS, token, velocity, 0x40)


def roll(beat):
    ev = []
    for offset, vel in ROLL:
        ev += hit(beat + offset, SNARE, vel, 32)
    return ev


def figure(meter, bar, pre):
    """Where the snare is accented, the roll, the kick and the pedal of a bar:
    returns (beats, accents, roll beat or None, kicks [(tick, length)], pedals [(tick, length)])."""
    beats = int(meter[0])
    pedal_len = 480
    if meter == "44" and bar == "A":
        return beats, {480, 1280}, None, [(0, 160), (960, 160)], [(480, 160), (1440, 160)]
    if meter == "44" and bar == "B":
        return beats, {0, 800}, 1440, [(0, 160), (960, 160), (1440, 480)], [(480, 160), (1440, pedal_len)]
    if meter == "34" and bar == "A":
        return beats, {480, 1280}, None, [(0, 160), (960, 160)], [(480, 160)]
    if meter == "34" and bar == "B":
        return beats, {480}, 960, [(480, 160), (960, 480)], [(0, 480), (960, 480)]
    if meter == "24" and bar == "A":
        return beats, {0, 800}, None, [(0, 160)], [(480, 160)]
    return beats, set(), 480, [(0, 160), (480, 480)], [(480, 480)]


def snare_strokes(beats, accents, roll_beat, soft):
    ev = []
    for beat in range(beats):
        start = beat * Q
        if start == roll_beat:
            ev += roll(start)
            continue
        for t in (start, start + 320):
            ev += hit(t, SNARE, 0x78 if t in accents else soft)
    return ev


def pre_groove(meter, bar, last=False):
    beats, accents, roll_beat, kicks, pedals = figure(meter, bar, True)
    ev = snare_strokes(beats, accents, roll_beat, 0x3C)
    ev += sum((hit(t, KICK, 0x7F, n) for t, n in kicks), [])
    if last and meter == "34":
        pedals = [(0, 160)]
    ev += sum((hit(t, PEDAL, 0x3C, n) for t, n in pedals), [])
    if last:
        ev += hit((beats - 1) * Q, CRASH, 0x45 if meter == "34" else 0x46, 480)
    return text(ev, beats * Q)


def ride_strokes(meter, bar, last):
    beats = int(meter[0])
    if meter == "34" and bar == "B":
        strokes = [(0, 0x4F, 320), (320, 0x32, 160), (480, 0x3C, 480), (960, 0x50, 320),
                   (1280, 0x32, 160)]
    else:
        strokes = []
        for beat in range(beats):
            if beat % 2 == 0:
                strokes.append((beat * Q, 0x3C if beat == 0 else 0x3D, 480))
            else:
                strokes += [(beat * Q, 0x50 if beat == 1 else 0x4F, 320), (beat * Q + 320, 0x32, 160)]
    if last:
        strokes = [s for s in strokes if s[0] < (beats - 1) * Q]
    return sum((hit(t, RIDE, v, n) for t, v, n in strokes), [])


def plain_groove(meter, bar, last=False):
    beats, accents, roll_beat, _, pedals = figure(meter, bar, False)
    ev = snare_strokes(beats, accents, roll_beat, 0x32)
    kicks = {"24": [0], "34": [480, 960] if bar == "B" else [0, 960], "44": [0, 960]}[meter]
    ev += sum((hit(t, KICK, 0x7F) for t in kicks), [])
    length = 160 if meter == "34" and not last else 240
    splashes = [t for t, _ in pedals]
    if bar == "A" or meter == "44":
        splashes.append(320)
    ev += sum((hit(t, PEDAL, 0x3C, length) for t, _ in pedals), [])
    ev += sum((hit(t, SPLASH, 0x3C) for t in sorted(set(splashes))), [])
    ev += ride_strokes(meter, bar, last)
    if last:
        ev += hit((beats - 1) * Q, CRASH, 0x50, 480)
    return text(ev, beats * Q)


def drums(t):
    for prefix, groove in (("p", pre_groove), ("", plain_groove)):
        for meter in ("24", "34", "44"):
            a, b = groove(meter, "A"), groove(meter, "B")
            quoted = prefix == "p" and meter == "44"
            if quoted:
                a, b = QP44A, QP44B
            prov = "quoted" if quoted else "authored"
            t.add("grooves", prefix + meter + "first", a, prov)
            t.add("grooves", prefix + meter + "middleA", a, prov)
            t.add("grooves", prefix + meter + "middleB", b, prov)
            t.add("grooves", prefix + meter + "last", groove(meter, "B", last=True))


def build():
    t = Table()
    t.spans("rhythms", {"151": 800, "152": 640, "0": 960})
    t.spans("lines", {"151": 800, "152": 640, "0": 960})
    comping(t)
    bass(t)
    drums(t)
    return t
