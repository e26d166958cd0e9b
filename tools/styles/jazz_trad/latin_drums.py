"""Drum grooves of the Latin/Swing and Latin styles.

Latin (straight eighths, 240 grid): ride bell and ride cymbal 2 struck together,
each stroke ringing to the next; bass drum at 90 on beat 1 and the eighth after
beat 2; side stick and hi-hat on 2; the B bar moves the ride off the downbeat
and lets the floor and low toms answer; fills are snare and toms with a grace
note 13 to 20 ticks before the stroke. First bars strike the crash in place of
the first ride stroke.
Swing (triplet grid of 160): ride on every beat and on the swung eighth after 2
(and 4), feathered bass drum on the beats, hi-hat on 2 and 4; variations add
snare comping and louder kicks on triplet positions; last bars set up the next
section with snare and kick and, in 4/4, a crash on beat 4 or after it.
"""
import random

import walking
from common import Table, note, text

DRUMS = 10
KICK, STICK, SNARE, FLOOR, PEDAL, LOWTOM, OPEN, CRASH, RIDE, BELL, RIDE2 = (
    "23", "25", "26", "2B", "2C", "2D", "2E", "31", "33", "35", "3B")

Q_P24A = ("00 99 23 5A 00 35 32 00 3B 28 81 70 89 23 00 81 70 89 35 00 00 3B 00 00 99 25 3D 00 2C "
          "3B 00 35 3B 00 3B 31 81 70 89 25 00 00 2C 00 00 99 23 5A 81 70 89 23 00 00 35 00 00 3B "
          "00")
Q_24A = ("00 99 23 1C 00 33 4E 83 60 89 23 00 00 33 00 00 99 23 1C 00 2C 40 00 33 55 82 40 89 33 "
         "00 00 99 33 4D 81 20 89 23 00 00 2C 00 00 33 00")
Q_38A = ("00 99 23 5A 00 35 32 00 3B 28 81 70 89 23 00 81 70 89 35 00 00 3B 00 00 99 25 3D 00 2C 3B "
         "00 35 3B 00 3B 31 81 70 89 25 00 00 2C 00 00 35 00 00 3B 00")
Q_38FIRST = ("00 99 23 5A 00 31 32 81 70 89 23 00 81 70 99 25 3D 00 2C 3B 00 35 3B 00 3B 31 81 70 89 "
             "25 00 00 2C 00 00 31 00 00 35 00 00 3B 00")


def hit(start, token, velocity, length):
    return note(start, length, DRUMS, token, velocity)


def latin_bar(span, kicks, stick, pedals, rides, floors=(), lows=(), crash=False, accent=480,
              fill=None):
    """One Latin bar: ride strokes ring to the next stroke; other strokes last an eighth."""
    ev = []
    for t in kicks:
        ev += hit(t, KICK, 0x5A, 240)
    for t in stick:
        ev += hit(t, STICK, 0x3D, 240)
    for t in pedals:
        ev += hit(t, PEDAL, 0x3B, 240)
    for t in floors:
        ev += hit(t, FLOOR, 0x46, 240)
    for t in lows:
        ev += hit(t, LOWTOM, 0x41, 240)
    strokes = sorted(rides)
    for i, t in enumerate(strokes):
        end = strokes[i + 1] if i + 1 < len(strokes) else span
        if crash and i == 0 and t == 0:
            ev += hit(0, CRASH, 0x32, end)
            continue
        loud = t == accent
        ev += hit(t, BELL, 0x3B if loud else 0x32, end - t) + hit(t, RIDE2, 0x31 if loud else 0x28, end - t)
    if fill:
        ev += fill
    return text(ev, span)


def grace_fill(strokes):
    """(tick, instrument, velocity) strokes of a fill, each with a soft grace note
    16 ticks (or as given) before it."""
    ev = []
    for i, (t, token, vel) in enumerate(strokes):
        lead = (13, 16, 20, 15)[i % 4]
        ev += hit(t - lead, token, 0x1A + 4 * (i % 3), lead)
        ev += hit(t, token, vel, 240 - 20)
    return ev


# The Latin bars per meter: (A bars, B bars, fills); each bar is a dict of latin_bar args.
def latin_set(meter):
    if meter == "24":
        a = [dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480])]
        b = [dict(kicks=[0], stick=[], pedals=[480], rides=[240, 480, 720], floors=[240, 480],
                  lows=[720])]
        fills = [
            dict(kicks=[0, 720], stick=[], pedals=[480], rides=[0],
                 fill=grace_fill([(480, SNARE, 0x50), (720, FLOOR, 0x55)])),
            dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480],
                 fill=grace_fill([(240, SNARE, 0x46), (720, LOWTOM, 0x50)])),
        ]
        return a, b, fills
    if meter == "34":
        a = [dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480, 960], lows=[1200]),
             dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480, 960, 1200],
                  lows=[1200])]
        b = [dict(kicks=[0, 720], stick=[240], pedals=[480], rides=[240, 480, 960, 1200],
                  floors=[720, 960], lows=[1200]),
             dict(kicks=[0, 720], stick=[240], pedals=[480], rides=[0, 480, 960, 1200],
                  floors=[720, 960], lows=[1200])]
        fills = [
            dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480],
                 fill=grace_fill([(960, SNARE, 0x50), (1200, FLOOR, 0x58)])),
            dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0],
                 fill=grace_fill([(720, SNARE, 0x46), (960, FLOOR, 0x50), (1200, LOWTOM, 0x5A)])),
        ]
        return a, b, fills
    a = [dict(kicks=[0, 720], stick=[480], pedals=[480, 1440], rides=[0, 480, 960, 1200, 1680],
              lows=[1680]),
         dict(kicks=[0, 720], stick=[480], pedals=[480, 1440],
              rides=[0, 480, 960, 1200, 1440, 1680], lows=[1680])]
    b = [dict(kicks=[0, 720], stick=[480], pedals=[480, 1440], rides=[240, 480, 960, 1440, 1680],
              floors=[720, 960], lows=[1440, 1680]),
         dict(kicks=[0, 720], stick=[480], pedals=[480, 1440], rides=[0, 480, 960, 1440, 1680],
              floors=[720, 960], lows=[1440, 1680])]
    fills = [
        dict(kicks=[0, 720], stick=[480], pedals=[480, 1440], rides=[0, 480],
             fill=grace_fill([(960, SNARE, 0x50), (1200, SNARE, 0x46), (1440, FLOOR, 0x55),
                              (1680, LOWTOM, 0x5A)])),
        dict(kicks=[0, 720], stick=[480], pedals=[480], rides=[0, 480, 960],
             fill=grace_fill([(1200, SNARE, 0x4B), (1440, LOWTOM, 0x50), (1680, FLOOR, 0x5A)])),
    ]
    return a, b, fills


def latin_grooves(t, prefix):
    """The 2/4, 3/4 and 4/4 Latin grooves under keys starting with `prefix`."""
    for meter in ("24", "34", "44"):
        span = int(meter[0]) * 480
        a, b, fills = latin_set(meter)
        at = [latin_bar(span, **x) for x in a]
        bt = [latin_bar(span, **x) for x in b]
        if meter == "24":
            at = [Q_P24A]
        first = latin_bar(span, crash=True, **a[0])
        t.add("grooves", prefix + meter + "first", first)
        for x in at:
            t.add("grooves", prefix + meter + "middleA", x, "quoted" if x == Q_P24A else "authored")
        for x in bt:
            t.add("grooves", prefix + meter + "middleB", x)
        lasts = [at[1], bt[1]] if meter == "34" else bt
        for x in lasts + [latin_bar(span, **f) for f in fills]:
            t.add("grooves", prefix + meter + "last", x)


def eighths_grooves(t):
    """The 3/8, 5/8 and 7/8 bars of the Latin style, on the same vocabulary."""
    t.add("grooves", "38first", Q_38FIRST, "quoted")
    t.add("grooves", "38middleA", Q_38A, "quoted")
    t.add("grooves", "38middleB", latin_bar(720, [0], [480], [480], [240, 480]))
    t.add("grooves", "38middleB", latin_bar(720, [0], [480], [480], [240, 480], accent=240))
    t.add("grooves", "38last", latin_bar(720, [0], [], [480], [0],
                                         fill=grace_fill([(240, SNARE, 0x46), (480, FLOOR, 0x55)])))
    five = dict(kicks=[0, 720], stick=[480], pedals=[480])
    t.add("grooves", "58first", latin_bar(1200, rides=[0, 480, 960], crash=True, **five))
    t.add("grooves", "58middleA", latin_bar(1200, rides=[0, 480, 960], **five))
    t.add("grooves", "58middleB", latin_bar(1200, rides=[240, 480, 960], floors=[720, 960], **five))
    t.add("grooves", "58middleB", latin_bar(1200, rides=[240, 480, 720, 960], floors=[720, 960],
                                            **five))
    t.add("grooves", "58last", latin_bar(1200, rides=[0, 480], fill=grace_fill(
        [(720, SNARE, 0x50), (960, FLOOR, 0x58)]), **five))
    t.add("grooves", "58last", latin_bar(1200, rides=[0], fill=grace_fill(
        [(480, SNARE, 0x46), (720, SNARE, 0x4B), (960, LOWTOM, 0x5A)]), **five))
    seven = dict(kicks=[0, 720], stick=[480], pedals=[480])
    t.add("grooves", "78first", latin_bar(1680, rides=[0, 480, 960, 1200], lows=[1440], crash=True,
                                          **seven))
    t.add("grooves", "78middleA", latin_bar(1680, rides=[0, 480, 960, 1200], lows=[1440], **seven))
    t.add("grooves", "78middleA", latin_bar(1680, rides=[0, 480, 960, 1200, 1440], lows=[1440],
                                            **seven))
    t.add("grooves", "78middleB", latin_bar(1680, rides=[240, 480, 960, 1440], floors=[720, 960],
                                            lows=[1440], **seven))
    t.add("grooves", "78middleB", latin_bar(1680, rides=[240, 480, 960, 1440], floors=[720, 960],
                                            lows=[1440], accent=960, **seven))
    t.add("grooves", "78last", latin_bar(1680, rides=[0, 480, 960], fill=grace_fill(
        [(1200, SNARE, 0x50), (1440, FLOOR, 0x5A)]), **seven))
    t.add("grooves", "78last", latin_bar(1680, rides=[0, 480], fill=grace_fill(
        [(960, SNARE, 0x46), (1200, SNARE, 0x4B), (1440, LOWTOM, 0x55)]), **seven))


# Swing: the ride pattern with its velocities per beat and the skip after 2 and 4.
RIDE_BEAT, RIDE_BACK, RIDE_SKIP = 0x4E, 0x55, 0x4D


def swing_bar(beats, extra=(), crash_first=False, open_hat=None, crash_at=None, drop=()):
    span = beats * 480
    ev = []
    skips = [800] + ([1760] if beats == 4 else [])
    rides = []
    for b in range(beats):
        t = b * 480
        rides.append((t, RIDE_BACK if b % 2 else RIDE_BEAT))
    rides += [(s, RIDE_SKIP) for s in skips]
    rides = sorted(x for x in rides if x[0] not in drop)
    for i, (t, vel) in enumerate(rides):
        end = rides[i + 1][0] if i + 1 < len(rides) else span
        if crash_first and t == 0:
            ev += hit(0, CRASH, 0x50, end)
            continue
        ev += hit(t, RIDE, vel, end - t)
    for b in range(beats):
        ev += hit(b * 480, KICK, 0x1C, 480)
    pedal_beats = [1, 3] if beats == 4 else [1]
    for b in pedal_beats:
        ev += hit(b * 480, PEDAL, 0x40, 480)
    for t, token, vel in extra:
        if token == KICK and t % 480 == 0:
            continue  # the feathered kick already stands on the beat
        ev += hit(t, token, vel, 160)
    if open_hat is not None:
        ev += hit(open_hat, OPEN, 0x48, 160)
    if crash_at is not None:
        ev += hit(crash_at, CRASH, 0x5A, span - crash_at) + hit(crash_at, KICK, 0x55, 160) \
            if crash_at % 480 else hit(crash_at, CRASH, 0x5A, span - crash_at)
    return text(ev, span)


# Snare comping and kick cells on the triplet grid: (tick in the bar, instrument, velocity).
COMP_CELLS = [
    [(800, SNARE, 0x3C)], [(1280, SNARE, 0x40)], [(320, SNARE, 0x38), (1760, SNARE, 0x44)],
    [(1120, SNARE, 0x4A)], [(800, KICK, 0x46)], [(1280, KICK, 0x48), (1440, SNARE, 0x3C)],
    [(640, SNARE, 0x36), (800, SNARE, 0x40)], [(160, SNARE, 0x30), (320, SNARE, 0x3A)],
    [(1760, KICK, 0x4C)], [(480, SNARE, 0x44)], [(1600, SNARE, 0x38), (1760, SNARE, 0x42)],
    [(320, KICK, 0x40), (1280, SNARE, 0x46)], [(960, SNARE, 0x3A), (1280, SNARE, 0x45)],
    [(800, SNARE, 0x3F), (1760, KICK, 0x50)], [(1120, SNARE, 0x34), (1280, SNARE, 0x42)],
    [(320, SNARE, 0x3C), (800, KICK, 0x48)],
]


def swing_grooves(t):
    for beats, plain, variations, lasts in ((2, 3, 3, 1), (3, 5, 7, 4), (4, 12, 16, 7)):
        span = beats * 480
        meter = "%d4" % beats
        basic = Q_24A if beats == 2 else swing_bar(beats)
        cells = [c for c in COMP_CELLS if all(x[0] < span for x in c)]
        entries = [basic] * plain
        for i in range(variations):
            entries.append(swing_bar(beats, cells[i % len(cells)] + (
                cells[(i + 5) % len(cells)] if i >= len(cells) else [])))
        rng = random.Random(walking.seed("latin-swing-drums", meter))
        rest = entries[1:]
        rng.shuffle(rest)
        entries = entries[:1] + rest
        if beats == 4:
            t.add("grooves", "44first", basic)
        else:
            t.add("grooves", meter + "first", swing_bar(beats, crash_first=True))
        for kind in ("middleA", "middleB"):
            for x in entries:
                t.add("grooves", meter + kind, x, "quoted" if x == Q_24A else "authored")
        last = span - 480
        setups = [
            dict(extra=[(last - 160, SNARE, 0x50), (last, KICK, 0x5A)], open_hat=None, crash_at=last),
            dict(extra=[(last - 480 + 320, SNARE, 0x48), (last, SNARE, 0x55)], crash_at=last + 320),
            dict(extra=[(last + 160, SNARE, 0x4A)], crash_at=last + 320),
            dict(extra=[(last - 160, KICK, 0x50), (last + 160, SNARE, 0x58)], crash_at=last),
            dict(extra=[(last - 480 + 160, SNARE, 0x40), (last - 160, SNARE, 0x4C)], crash_at=last),
            dict(extra=[(last, SNARE, 0x60)], crash_at=last + 320),
            dict(extra=[(last - 160, SNARE, 0x44), (last + 160, KICK, 0x60)], crash_at=last),
        ]
        for i in range(lasts):
            s = dict(setups[i])
            if beats == 2:
                s = dict(extra=[(320, SNARE, 0x48), (640, SNARE, 0x55)], open_hat=800)
            elif beats == 3 and i == 3:
                s = dict(extra=[(1120, SNARE, 0x50)], open_hat=1280)
            crash = s.get("crash_at")
            drop = [x for x in (last, last + 320) if crash is not None and x >= crash]
            t.add("grooves", meter + "last", swing_bar(beats, s.get("extra", ()), open_hat=s.get(
                "open_hat"), crash_at=crash, drop=drop))
