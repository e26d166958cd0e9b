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
