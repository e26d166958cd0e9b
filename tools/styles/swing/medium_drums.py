"""Drum tables of Medium Swing.

The drummer of the default style: the plain groove most of the time, light
snare comping (one to four strokes, 69 to 104) answering the soloist on
swung upbeats, now and then a bass-drum accent or a ride skip left out for
air; the last bar of a section a fill that crashes on the last swung eighth
(with the bass drum, anticipating the next section), and the first bar after
it letting that crash ring (no downbeat, the ride entering on beat 2).
"""

from grooves import groove, KICK, RIDE, CRASH, OPEN, HAT, LTOM, HTOM, CRASH2

MIDDLE4 = [
    [("snare", 800, 0x4A)],
    [("snare", 1760, 0x50), ("noskip", 800)],
    [("snare", 320, 0x46), ("snare", 1280, 0x4E)],
    [("snare", 1280, 0x4C), ("kick", 1760, 0x55)],
    [("snare", 1120, 0x45), ("snare", 1280, 0x54)],
    [("snare", 320, 0x4C), ("snare", 800, 0x58), ("noskip", 1760)],
    [("snare", 0, 0x46), ("snare", 1280, 0x5A), ("kick", 800, 0x52)],
    [("snare", 1280, 0x5C), ("snare", 1760, 0x68), ("noskip", 800)],
    [("snare", 480, 0x45), ("note", 1440, HAT, 0x3C, 160), ("snare", 1760, 0x48)],
    [("snare", 640, 0x46), ("snare", 800, 0x55), ("snare", 1760, 0x60)],
    [("snare", 320, 0x50), ("snare", 800, 0x56), ("snare", 1280, 0x5C), ("snare", 1760, 0x64)],
    [("snare", 1280, 0x4E), ("kick", 320, 0x4E), ("kick", 1760, 0x5A)],
]
MIDDLE3 = [
    [("snare", 800, 0x4C)],
    [("snare", 1280, 0x50)],
    [("snare", 320, 0x48), ("snare", 1280, 0x56)],
    [("snare", 800, 0x52), ("kick", 1280, 0x56)],
    [("snare", 640, 0x45), ("snare", 800, 0x58), ("noskip", 800)],
    [("snare", 0, 0x46), ("snare", 1120, 0x4E), ("snare", 1280, 0x5E)],
    [("snare", 320, 0x4A), ("kick", 800, 0x50), ("note", 960, HAT, 0x3C, 160)],
]
MIDDLE2 = [
    [("snare", 800, 0x53)],
    [("snare", 0, 0x4D), ("snare", 320, 0x4D), ("kick", 800, 0x56)],
    [("snare", 0, 0x4D), ("snare", 800, 0x5A)],
]


def last_crash(tick, kick):
    return [("kick", tick, kick), ("crash", tick, 0x41, 160)]


LAST4 = [
    [("snare", 1280, 0x58)] + last_crash(1760, 0x60),
    [("snare", 960, 0x4C), ("snare", 1280, 0x5A), ("kick", 800, 0x50)] + last_crash(1760, 0x5C),
    [("note", 960, LTOM, 0x52, 160), ("note", 1280, HTOM, 0x5A, 160),
     ("snare", 1600, 0x54)] + last_crash(1760, 0x65),
    [("snare", 1120, 0x46), ("snare", 1280, 0x56), ("snare", 1600, 0x5C)]
    + last_crash(1760, 0x63),
    [("snare", 320, 0x4A), ("snare", 800, 0x52), ("snare", 1280, 0x5E)] + last_crash(1760, 0x5E),
    [("snare", 960, 0x54), ("note", 1120, LTOM, 0x4E, 160), ("note", 1280, HTOM, 0x56, 160),
     ("noskip", 800)] + last_crash(1760, 0x5F),
]
LAST3 = [
    [("snare", 800, 0x54)] + last_crash(1280, 0x5E),
    [("note", 960, OPEN, 0x3E, 320), ("nopedal", 960), ("snare", 1280, 0x50)],
    [("note", 800, LTOM, 0x50, 160), ("note", 1120, HTOM, 0x56, 160),
     ("kick", 1280, 0x60), ("note", 1280, CRASH2, 0x41, 160)],
]
LAST2 = [[("snare", 320, 0x4C)] + last_crash(800, 0x5F)]


def first(beats, crash, kick, ride):
    return [("crash", 0, crash, beats * 480), ("kick", 0, kick), ("ride", 0, ride)]


def medium_swing_grooves():
    """Rows (key, text) in key order."""
    rows = []
    rows.append(("24first", groove(2, first(2, 0x25, 0x45, 0x5B))))
    rows += [("24middle", groove(2))] + [("24middle", groove(2, v)) for v in MIDDLE2]
    rows += [("24last", groove(2, v)) for v in LAST2]
    rows.append(("34first", groove(3, first(3, 0x27, 0x52, 0x64))))
    rows += [("34middle", groove(3))] + [("34middle", groove(3, v)) for v in MIDDLE3]
    rows += [("34last", groove(3, v)) for v in LAST3]
    rows.append(("44first", groove(4, [("silentone",)])))
    rows += [("44middle", groove(4))] * 8 + [("44middle", groove(4, v)) for v in MIDDLE4]
    rows += [("44last", groove(4, v)) for v in LAST4]
    return rows


# Medium Up Swing: a busier comping drummer (two to four snare strokes in
# every varied bar), the plain groove weighted 12 of 28, 5 of 12, 3 of 6.
MU_BUSIEST = ("00 99 26 3D 00 33 4B 81 20 89 26 00 81 20 99 23 3B 81 20 89 23 00 00 33 00 00 99 26 "
              "41 00 2C 40 00 33 59 81 20 89 26 00 81 20 89 33 00 00 99 23 3F 00 33 52 81 20 89 23 "
              "00 00 2C 00 00 33 00 00 99 26 4E 00 33 49 81 20 89 26 00 81 20 99 23 4C 81 20 89 23 "
              "00 00 33 00 00 99 26 58 00 2C 40 00 33 57 81 20 89 26 00 81 20 89 33 00 00 99 23 56 "
              "00 33 57 81 20 89 23 00 00 2C 00 00 33 00")

MU_MIDDLE4 = [
    # snare comping only
    [("snare", 800, 0x4A), ("snare", 1760, 0x52)],
    [("snare", 320, 0x44), ("snare", 1280, 0x50)],
    [("snare", 480, 0x3A), ("snare", 1440, 0x46), ("snare", 1760, 0x55)],
    [("snare", 1120, 0x48), ("snare", 1280, 0x56), ("snare", 1760, 0x5E)],
    [("snare", 0, 0x48), ("snare", 800, 0x56)],
    # the ride holds a beat note instead of one skip
    [("snare", 800, 0x50), ("snare", 1280, 0x5A), ("noskip", 800)],
    [("snare", 320, 0x4E), ("snare", 1760, 0x62), ("noskip", 1760)],
    [("snare", 1280, 0x54), ("snare", 1440, 0x4C), ("snare", 1760, 0x65), ("noskip", 800)],
    [("snare", 320, 0x46), ("snare", 800, 0x52), ("snare", 1280, 0x5C), ("noskip", 1760)],
    [("snare", 960, 0x4C), ("snare", 1280, 0x58), ("noskip", 800)],
    # accented bass drum on upbeats in place of feathered beats
    [("snare", 480, 0x4C), ("snare", 1440, 0x58), ("kick", 800, 0x4E), ("kick", 1760, 0x5A)],
    [("snare", 320, 0x50), ("snare", 1280, 0x5C), ("kick", 800, 0x46), ("nokick", 1440)],
    [("snare", 800, 0x54), ("snare", 1760, 0x60), ("kick", 480, 0x4A), ("kick", 1280, 0x52)],
    [("snare", 0, 0x4A), ("snare", 800, 0x52), ("kick", 320, 0x3B), ("kick", 1280, 0x50),
     ("nokick", 480)],
    [("snare", 1120, 0x46), ("snare", 1280, 0x56), ("kick", 320, 0x4C, 480), ("kick", 960, 0x5E),
     ("nokick", 1440)],
]
MU_MIDDLE3 = [
    [("snare", 800, 0x4E), ("hold", 0, 800)],
    [("snare", 320, 0x48), ("snare", 1120, 0x52), ("hold", 480, 640)],
    [("snare", 0, 0x46), ("snare", 800, 0x54), ("snare", 1280, 0x5C)],
    [("snare", 320, 0x50), ("kick", 800, 0x54, 640)],
    [("snare", 480, 0x4C), ("kick", 800, 0x4E), ("kick", 1280, 0x58)],
    [("snare", 800, 0x52), ("hold", 480, 800)],
    [("snare", 320, 0x4A), ("snare", 1280, 0x58), ("hold", 0, 800)],
]
MU_LAST4 = [
    [("snare", 1280, 0x58)] + last_crash(1760, 0x5E),
    [("snare", 320, 0x52), ("snare", 960, 0x5A), ("kick", 0, 0x50), ("kick", 800, 0x56),
     ("kick", 1440, 0x5C)] + last_crash(1760, 0x60),
    [("snare", 960, 0x5B), ("snare", 1440, 0x5B), ("kick", 800, 0x52),
     ("kick", 1280, 0x58)] + last_crash(1760, 0x5D),
    [("kick", 0, 0x58), ("snare", 800, 0x54), ("kick", 1440, 0x5C), ("noride", 1440),
     ("noride", 1760), ("crash", 1440, 0x3E, 480), ("nopedal", 1440)],
]
MU_LAST3 = [
    [("note", 960, OPEN, 0x3B, 480), ("kick", 1280, 0x4D)],
    [("snare", 800, 0x54), ("note", 1280, 0x2C, 0x37, 160)],
    [("snare", 320, 0x54), ("kick", 0, 0x50), ("kick", 800, 0x56), ("kick", 960, 0x5A)],
    [("snare", 0, 0x54), ("snare", 320, 0x54), ("snare", 800, 0x54), ("kick", 1280, 0x58),
     ("hold", 800, 640)],
]


def medium_up_swing_grooves():
    rows = []
    rows.append(("24first", groove(2, first(2, 0x25, 0x45, 0x5B))))
    plain2 = [groove(2)] * 3
    rows += [("24middle", t) for t in plain2 + [groove(2, v) for v in MIDDLE2_MU]]
    rows.append(("24last", groove(2, [("note", 480, OPEN, 0x40, 480), ("nopedal", 480),
                                      ("snare", 800, 0x42)])))
    rows.append(("34first", groove(3, first(3, 0x27, 0x52, 0x64))))
    rows += [("34middle", groove(3))] * 5 + [("34middle", groove(3, v)) for v in MU_MIDDLE3]
    rows += [("34last", groove(3, v)) for v in MU_LAST3]
    rows.append(("44first", groove(4, [("silentone",)])))
    rows += [("44middle", groove(4))] * 12 + [("44middle", groove(4, v)) for v in MU_MIDDLE4]
    rows.append(("44middle", MU_BUSIEST))
    last = [groove(4, v) for v in MU_LAST4]
    rows += [("44last", t) for t in [last[0], last[1], last[0], last[2], last[1], last[2], last[3]]]
    return rows


MIDDLE2_MU = [
    [("snare", 800, 0x53)],
    [("snare", 0, 0x4D), ("snare", 320, 0x4D), ("kick", 800, 0x56)],
    [("snare", 0, 0x4D), ("snare", 800, 0x5A)],
]
