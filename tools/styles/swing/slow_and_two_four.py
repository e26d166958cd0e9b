"""Slow Swing and Swing Two/Four: what they change in the Medium Up Swing
tables.

Slow Swing: the same comping and walking lines, but over a three-beat chord
the bass only walks quarter notes (the two-feel and skip figures lag at a
slow tempo); the drummer adds the low floor tom on every beat under the ride,
with rare hand-clap accents and floor-tom fills.

Swing Two/Four: the head and the last chorus "in two". Its pre set holds the
bass to half notes on root, fifth and octave (one swung pick-up at most) and
puts the drums on the hi-hat with a soft bass drum on 1 and 3; the middle
choruses walk with the Medium Up Swing lines and ride grooves.
"""

from figures import legato_line
from grooves import groove, drum_bar, KICK, SNARE, CLAP, FLOOR, HAT, PEDAL, OPEN, LTOM, CRASH
from medium_bass import SUFFIXES

# --- Slow Swing bass: three-beat keys keep only their walks -----------------

SLOW_32 = ["00 91 R24 64 83 60 81 R24 00 00 91 R1F 70 83 60 81 R1F 00 00 91 R24 65 83 60 81 R24 00",
           "00 91 R24 64 83 60 81 R24 00 00 91 R2B 70 83 60 81 R2B 00 00 91 R24 65 83 60 81 R24 00"]
SLOW_35 = [SLOW_32[0],
           "00 91 R24 64 86 20 81 R24 00 00 91 R2B 64 83 60 81 R2B 00 00 91 R24 7F 81 20 81 R24 00"]
SLOW_37B9SUS_SIXTH = ("00 91 R24 64 83 60 81 R24 00 00 91 R29 70 83 60 81 R29 00 00 91 R24 65 83 "
                      "60 81 R24 00")


def is_walk3(text):
    """Three quarter notes at 100, 112, 101."""
    t = text.split()
    return len(t) == 27 and [t[3], t[12], t[21]] == ["64", "70", "65"] and \
        all(t[i] == "83" for i in (4, 13, 22))


def slow_lines(mu_rows):
    out = []
    for key, text, prov in mu_rows:
        three = key.startswith("3") and key not in ("3n", "3root")
        if not three:
            out.append((key, text, prov))
            continue
        if key == "32" or key == "35":
            continue
        if is_walk3(text):
            out.append((key, text, prov))
    fixed = []
    index = {}
    for key, text, prov in out:
        i = index.get(key, 0)
        index[key] = i + 1
        if key == "37b9sus" and i == 5:
            text, prov = SLOW_37B9SUS_SIXTH, "quoted"
        fixed.append((key, text, prov))
    # the first walk of each is described note by note, the others quoted
    fixed += [("32", SLOW_32[0], "authored"), ("32", SLOW_32[1], "quoted"),
              ("35", SLOW_35[0], "authored"), ("35", SLOW_35[1], "quoted")]
    return fixed


# --- Slow Swing drums --------------------------------------------------------

def slow_groove(beats, changes=(), floor=(0x4C,)):
    return groove(beats, changes, kick=0x1B, pedal=0x4A, pedal_length=320, floor=list(floor))


def slow_swing_grooves():
    rows = []
    rows.append(("24first", groove_first(2)))
    rows.append(("24middle", slow_groove(2, floor=(0x48, 0x58))))
    rows.append(("24last", slow_groove(2, [
        ("floor", 0, 0x45, 320), ("floor", 320, 0x41, 160), ("snare", 320, 0x41),
        ("floor", 480, 0x52, 480), ("note", 480, OPEN, 0x43, 480), ("nopedal", 480)])))
    rows.append(("34first", groove_first(3)))
    plain3 = [("ride", 960, 0x53)]
    rows.append(("34middle", slow_groove(3, plain3, floor=(0x4C, 0x4B, 0x4C))))
    rows.append(("34middle", slow_groove(3, plain3 + [("clap", 320, 0x43)],
                                         floor=(0x4C, 0x4B, 0x4C))))
    rows.append(("34middle", slow_groove(3, plain3 + [("clap", 1280, 0x43)],
                                         floor=(0x4C, 0x4B, 0x4C))))
    rows.append(("34last", slow_groove(3, plain3 + [("note", 960, OPEN, 0x3B, 480),
                                                    ("snare", 1280, 0x41)],
                                       floor=(0x4C, 0x4B, 0x4C))))
    rows.append(("44first", slow_groove(4)))
    rows += [("44middle", slow_groove(4))] * 2
    rows.append(("44middle", slow_groove(4, [("clap", 1280, 0x42), ("floor", 1440, 0x61, 480)])))
    rows.append(("44middle", slow_groove(4, [("clap", 320, 0x42), ("floor", 960, 0x61, 480)])))
    fill = [("floor", 0, 0x48, 480), ("floor", 480, 0x4F, 320), ("floor", 800, 0x41, 160),
            ("floor", 960, 0x45, 320), ("floor", 1280, 0x41, 160), ("floor", 1440, 0x52, 480),
            ("snare", 1280, 0x41), ("note", 1440, OPEN, 0x42, 480), ("nopedal", 1440)]
    rows.append(("44last", slow_groove(4, fill)))
    rows.append(("44last", slow_groove(4, fill + [("note", 800, LTOM, 0x41, 160)])))
    return rows


def groove_first(beats):
    """A crash on beat 1 ringing the bar in place of the beat-1 ride."""
    g = [("noride", 0), ("crash", 0, 0x41, beats * 480)]
    return slow_groove(beats, g, floor=(0x4C,))


# --- Swing Two/Four bass pre set --------------------------------------------

# The answer note of a three-beat pre line, and the low and high fifths of a
# four-beat one, by suffix.
ANSWER_G = ["-", "-b6", "2", "5", "7b13sus", "7b9sus", "7sus", "7susadd3", "add9", "maj", "maj6",
            "maj7", "maj7#11", "min6", "min7", "minmaj7", "sus"]
ANSWER_ROOT = ["+", "13#9", "13b9", "7#9", "7b9", "^7#5", "dom7", "dom7#11", "dom7#5", "dom7alt",
               "h7", "o7", "root"]
FIFTHS = {**{s: (0x1F, 0x2B) for s in ["-", "-b6", "2", "5", "7b13sus", "7b9sus", "7sus",
                                       "7susadd3", "add9", "dom7", "dom7#11", "maj", "maj6",
                                       "maj7", "maj7#11", "min6", "min7", "minmaj7", "sus"]},
          **{s: (0x20, 0x2C) for s in ["+", "-#5", "^7#5", "dom7#5"]},
          **{s: (0x1E, 0x2A) for s in ["dom7alt", "h7", "o7"]}}


def pre_line(notes):
    return legato_line([("R%02X" % n, length, 0x64) for n, length in notes],
                       sum(length for _, length in notes))


def pre_silence(span):
    return legato_line([("24", span, 0)], span)


def two_four_pre_lines():
    rows = []
    span = {"1": 480, "151": 800, "152": 640, "2": 960, "3": 1440, "4": 1920}
    for code in ("1", "151", "152", "2", "3", "4"):
        for suffix in SUFFIXES:
            if code == "151" and suffix == "dom7#5":
                continue
            key = "p" + code + suffix
            for notes in pre_figures(code, suffix):
                rows.append((key, pre_silence(span[code]) if notes is None else pre_line(notes),
                             "authored"))
    return rows


def pre_figures(code, suffix):
    if suffix == "n":
        return [None, None] if code in ("151", "152") else [None]
    if code == "1":
        return [[(0x24 if suffix == "o7" else 0x18, 480)]]
    if code in ("151", "152"):
        n = 800 if code == "151" else 640
        return [[(0x24, n)], [(0x18, n)]]
    if code == "2":
        return [[(0x24, 960)], [(0x18, 960)]]
    if code == "3":
        x = 0x2B if suffix in ANSWER_G else 0x2C if suffix == "-#5" else 0x24
        return [[(0x24, 1440)]] * 3 + [[(0x18, 1440)], [(0x24, 960), (x, 480)]]
    if suffix in FIFTHS:
        low, high = FIFTHS[suffix]
        return [[(0x24, 960), (low, 960)]] * 2 + [[(0x24, 960), (high, 960)]] * 2 + \
            [[(0x24, 960), (0x30, 960)]] * 2 + \
            [[(0x24, 800), (high, 640), (0x30, 480)], [(0x18, 800), (0x18, 160), (low, 960)],
             [(0x18, 960), (low, 800), (0x18, 160)]]
    head = [[(0x24, 960), (0x1F, 960)]] * 2 if suffix in ("7#9", "7b9") else \
        [[(0x24, 960), (0x30, 960)]] * 2
    return head + [[(0x24, 960), (0x30, 960)]] * 2 + \
        [[(0x24, 800), (0x24, 640), (0x30, 480)], [(0x18, 800), (0x18, 160), (0x18, 960)],
         [(0x24, 960), (0x18, 800), (0x24, 160)]]


# --- Swing Two/Four drums pre set -------------------------------------------

def cell(name, at):
    """Strokes (start, length, note, velocity) of one pre-set cell at `at`."""
    hit = [(0, 480, KICK, 27), (0, 480, HAT, 55), (0, 480, OPEN, 50)]
    cells = {
        "time": hit + [(480, 320, HAT, 45), (480, 320, PEDAL, 30), (800, 160, HAT, 41),
                       (800, 160, OPEN, 35)],
        "skip-first": [(0, 480, KICK, 27), (0, 320, HAT, 55), (0, 320, OPEN, 50),
                       (320, 160, HAT, 41), (320, 160, OPEN, 35), (480, 480, HAT, 55),
                       (480, 480, OPEN, 50)],
        "beat": hit,
        "shifted": hit + [(480, 320, HAT, 45), (480, 320, PEDAL, 30), (800, 480, KICK, 27),
                          (800, 480, HAT, 55), (800, 480, OPEN, 50), (1280, 160, HAT, 41),
                          (1280, 160, OPEN, 35)],
    }
    return [(at + s, n, note, v) for s, n, note, v in cells[name]]


CELL_LENGTH = {"time": 960, "skip-first": 960, "beat": 480, "shifted": 1440}


def pre_groove(cells, snares=()):
    strokes, at = [], 0
    for name in cells:
        strokes += cell(name, at)
        at += CELL_LENGTH[name]
    strokes += [(t, 160, SNARE, v) for t, v in snares]
    return drum_bar(strokes, at)


# The loudest snare of the "in two" fills, over hi-hat time at 55 and under: at 98 it
# was the one stroke whose peak held the whole kit's level back in the mix.
FILL_TOP = 86


def two_four_pre_grooves():
    tb = ["time", "beat"]
    tt = ["time", "time"]
    return [
        ("p24first", pre_groove(["time"])), ("p24middle", pre_groove(["time"])),
        ("p24last", pre_groove(["time"])),
        ("p34first", pre_groove(tb)),
        ("p34middle", pre_groove(tb)), ("p34middle", pre_groove(tb)),
        ("p34middle", pre_groove(tb, [(800, 60), (1280, 60)])),
        ("p34middle", pre_groove(tb, [(800, 60), (1280, 60)])),
        ("p34middle", pre_groove(tb, [(0, 60), (800, 60)])),
        ("p34middle", pre_groove(tb, [(0, 60), (800, 60)])),
        ("p34middle", pre_groove(["shifted"])), ("p34middle", pre_groove(["skip-first", "beat"])),
        ("p34last", pre_groove(tb, [(0, 60), (800, 75), (960, 69), (1280, 86)])),
        ("p34last", pre_groove(tb, [(0, 60), (800, 75), (960, 69), (1280, 86)])),
        ("p34last", pre_groove(["shifted"], [(0, FILL_TOP), (320, FILL_TOP), (800, 70)])),
        ("p34last", pre_groove(["shifted"], [(0, FILL_TOP), (320, FILL_TOP), (800, 70)])),
        ("p34last", pre_groove(["skip-first", "beat"])),
        ("p44first", pre_groove(tt)),
        ("p44middle", pre_groove(tt)), ("p44middle", pre_groove(tt)), ("p44middle", pre_groove(tt)),
        ("p44middle", pre_groove(tt, [(1280, 60), (1760, 60)])),
        ("p44middle", pre_groove(tt, [(0, 60), (800, 60)])),
        ("p44middle", pre_groove(["time", "skip-first"])),
        ("p44middle", pre_groove(["skip-first", "time"])),
        ("p44last", pre_groove(tt, [(0, 60), (800, 60), (1280, 75), (1440, 69), (1760, 86)])),
        ("p44last", pre_groove(tt)),
        ("p44last", pre_groove(["time", "skip-first"], [(800, 70), (1280, 80), (1760, FILL_TOP)])),
        ("p44last", pre_groove(["skip-first", "time"])),
    ]
