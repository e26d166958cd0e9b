"""Rock: straight eighths led by a clean electric guitar.

Harmony (four voicing notes m1-m4, velocity 100):
- plain set (B, C and D sections): a strum opens the entry (m1-m4 entering
  2 to 5 ticks apart), single voicing notes are picked on later eighths, and
  the chord is struck again with a strum that ends exactly on an eighth; every
  note is held until it is struck again or the entry ends;
- "p" set (elsewhere): the voicing picked one note at a time on eighths, in a
  different order per alternative (rising, falling, broken, pedal on m1);
- "0": a slow strum (gaps 6, 6, 8) held 3840 ticks (code 0 never takes the
  prefix, so there is no "p0");
- no-chord entries: one silent note 0x32 for the chord's length.
Bass: the root alone at 127 in the rock rhythm (two beats dotted quarter and
eighth, three beats two dotted quarters, four beats dotted quarter, eighth and
half); alternative 0 in the upper octave, alternative 1 an octave lower.
Drums: Bass Drum 1 on 1, the "and" of 2 and 3, Electric Snare on 2 and 4,
closed hi-hat eighths at 30, an open hi-hat on the last eighth of B and "last"
bars, a crash through "first" bars; "last" bars add a snare pickup into the
next section. x/8 bars group their eighths 3, 2+3, 2+2+3 with the bass drum on
each group and the snare on the second eighth of the later groups.
Ghost notes: every groove but the quoted ones is played with ghost strokes on
the snare (GHOST, felt more than heard) on the sixteenth before each backbeat
that follows no snare; a second alternative adds one on the sixteenth after
the first kick that is not the downbeat (in a bar too short for that, on the
sixteenth after the downbeat), so bars differ. The quoted grooves
stay as given, followed by the two ghosted forms of their figure.
"""
from midi_text import CODES, E, Table, code_ticks, silent, text

VOICES = ["m1", "m2", "m3", "m4"]


def strum(at, gaps, velocity=0x64):
    """A strum starting at `at` with the given gaps between voices."""
    out, t = [], at
    for i, v in enumerate(VOICES):
        out.append((t, v, velocity))
        if i < len(gaps):
            t += gaps[i]
    return out


def strum_to(end, gaps=(3, 2, 3)):
    """A re-strike whose last note lands exactly on `end` (an eighth)."""
    return strum(end - sum(gaps), gaps)


def held(strikes, length):
    """Each strike rings until its voice is struck again or the entry ends."""
    strikes = sorted(strikes, key=lambda s: s[0])
    notes = []
    for i, (at, voice, vel) in enumerate(strikes):
        nxt = [s[0] for s in strikes[i + 1:] if s[1] == voice]
        end = nxt[0] if nxt else length
        notes.append((at, end - at, voice, vel))
    return notes


def comp(code, strikes):
    return text(held(strikes, code_ticks(code)), code_ticks(code), 1)


OPEN = [(5, 3, 5), (3, 4, 3), (2, 5, 4), (4, 3, 2)]

# Plain strum-and-pick figures: (strum gaps, picks as (eighth, voice), re-strikes at eighths).
PLAIN = {
    "2": [(OPEN[1], [(2, "m4"), (3, "m3")], []),
          (OPEN[2], [(1, "m3"), (3, "m2")], [2])],
    "3": [(OPEN[1], [(2, "m4"), (3, "m3"), (5, "m2")], [4]),
          (OPEN[2], [(1, "m3"), (2, "m4"), (4, "m2"), (5, "m3")], []),
          (OPEN[3], [(3, "m4"), (5, "m3")], [2, 4]),
          (OPEN[0], [(1, "m2"), (3, "m4"), (4, "m3")], [2])],
    "4": [(OPEN[1], [(2, "m4"), (3, "m3"), (5, "m3"), (6, "m4"), (7, "m2")], [4]),
          (OPEN[2], [(1, "m3"), (3, "m4"), (5, "m2"), (7, "m3")], [2, 4, 6]),
          (OPEN[3], [(2, "m2"), (3, "m3"), (6, "m4"), (7, "m3")], [4]),
          (OPEN[0], [(1, "m4"), (2, "m3"), (3, "m2"), (5, "m4"), (7, "m3")], [4, 6])],
    "151": [(OPEN[1], [(2, "m3")], []), (OPEN[2], [(1, "m4"), (2, "m2")], [])],
}

# Picked orders for the "p" set, one voice per eighth (None: let the chord ring).
PICKED = {
    "2": [["m1", "m2", "m3", "m4"], ["m1", "m3", "m2", "m4"], ["m4", "m3", "m2", "m1"],
          ["m1", "m4", "m3", "m2"]],
    "3": [["m1", "m2", "m3", "m4", "m3", "m2"], ["m1", "m3", "m4", "m2", "m3", "m4"],
          ["m4", "m3", "m2", "m1", "m2", "m3"], ["m1", "m2", "m4", "m1", "m3", "m2"]],
    "4": [["m1", "m2", "m3", "m4", None, "m1", "m2", "m3"],
          ["m1", "m2", "m3", "m4", "m3", "m2", "m3", "m4"],
          ["m1", "m3", "m2", "m4", "m1", "m3", "m2", "m4"],
          ["m4", "m3", "m2", "m1", "m2", "m3", "m4", "m3"],
          ["m1", "m4", "m3", "m4", "m2", "m4", "m3", "m4"],
          ["m1", "m2", "m3", "m2", "m4", "m3", "m2", "m3"],
          ["m1", "m3", "m4", "m3", "m1", "m3", "m4", "m2"],
          ["m1", "m2", "m4", None, "m1", "m3", "m4", None],
          ["m2", "m1", "m3", "m2", "m4", "m3", "m2", "m1"]],
    "151": [["m1", "m4", "m2"]],
}

QUOTED_1 = ("00 90 m1 64 05 90 m2 64 03 90 m3 64 05 90 m4 64 83 53 80 m1 00 00 m2 00 00 m3 00 "
            "00 m4 00")
QUOTED_P151 = ("00 90 m1 64 81 70 90 m2 64 81 70 90 m3 64 00 m4 64 81 70 80 m1 00 00 m2 00 00 "
               "m3 00 00 m4 00")
QUOTED_P4 = ("00 90 m1 64 81 70 90 m2 64 81 70 90 m3 64 81 70 90 m4 64 83 60 80 m1 00 00 90 m1 "
             "64 81 70 80 m2 00 00 90 m2 64 81 70 80 m3 00 00 90 m3 64 81 70 80 m1 00 00 m2 00 "
             "00 m3 00 00 m4 00")
QUOTED_1N = "00 90 32 00 83 60 80 32 00"
QUOTED_0N = "00 90 32 00 8F 00 80 32 00"


def plain(code, figure):
    gaps, picks, restrikes = figure
    strikes = strum(0, gaps)
    for eighth, voice in picks:
        strikes.append((eighth * E, voice, 0x64))
    for eighth in restrikes:
        strikes += strum_to(eighth * E)
    return comp(code, strikes)


def picked(code, order):
    strikes = [(i * E, v, 0x64) for i, v in enumerate(order) if v]
    return comp(code, strikes)


def final_strum():
    notes = [(t, 3860 - t, v, 0x64) for t, v, _ in strum(0, (6, 6, 8))]
    return text(notes, 3860, 1)


def rhythms(t):
    t.add("rhythms", "0", final_strum())
    t.quoted("rhythms", "0n", QUOTED_0N)
    t.quoted("rhythms", "1", QUOTED_1)
    for code in ["2", "3", "4", "151"]:
        t.add("rhythms", code, [plain(code, f) for f in PLAIN[code]])
    t.add("rhythms", "152", [plain("152", f) for f in PLAIN["151"]])
    for code in CODES:
        if code == "1":
            t.quoted("rhythms", "1n", QUOTED_1N)
        else:
            t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.quoted("rhythms", "p1", QUOTED_1)
    t.add("rhythms", "p2", [picked("2", o) for o in PICKED["2"]])
    t.add("rhythms", "p3", [picked("3", o) for o in PICKED["3"]])
    t.quoted("rhythms", "p4", QUOTED_P4)
    t.add("rhythms", "p4", [picked("4", o) for o in PICKED["4"][1:]])
    for key in ["p151", "p152"]:
        t.quoted("rhythms", key, QUOTED_P151)
        t.add("rhythms", key, picked("151", PICKED["151"][0]))
    for code in CODES:
        prov = "quoted" if code == "1" else "authored"
        t.add("rhythms", "p" + code + "n", silent(code_ticks(code), 1, "32"), prov)


BASS_RHYTHM = {"1": [480], "2": [720, 240], "3": [720, 720], "4": [720, 240, 960],
               "151": [720], "152": [720]}


def bass_line(code, note):
    notes, at = [], 0
    for d in BASS_RHYTHM[code]:
        notes.append((at, d, note, 0x7F))
        at += d
    return text(notes, code_ticks(code), 2, "24")


def lines(t):
    t.add("lines", "0", text([(0, 3840, "R18", 0x64)], 3840, 2, "24"))
    for code in CODES:
        entries = [bass_line(code, "R24")] + ([] if code == "1" else [bass_line(code, "R18")])
        quoted = code in ("1", "4")
        t.add("lines", code + "root", entries[:1], "quoted" if quoted else "authored")
        t.add("lines", code + "root", entries[1:])
    for code in CODES:
        t.add("lines", code + "n", silent(code_ticks(code), 2, "24"), "quoted" if code == "1" else "authored")


KICK, SNARE, HAT, OPEN_HAT, CRASH = "24", "28", "2A", "2E", "39"
QUOTED_GROOVES = {
    "24first": "00 99 24 7F 00 2A 1E 00 39 3F 81 70 89 24 00 00 2A 00 00 99 2A 1E 81 70 89 2A 00 "
               "00 99 28 7C 00 2A 1E 81 70 89 28 00 00 2A 00 00 99 2A 1E 81 70 89 2A 00 00 39 00",
    "24middleB": "00 99 24 7F 00 2A 1E 81 70 89 24 00 00 2A 00 00 99 2A 1E 81 70 89 2A 00 00 99 "
                 "28 7C 00 2A 1E 81 70 89 28 00 00 2A 00 00 99 2A 1E 00 2E 28 81 70 89 2A 00 00 "
                 "2E 00",
    "44middleA": "00 99 24 7F 00 2A 1E 81 34 89 24 00 00 2A 00 3C 99 2A 1E 81 34 89 2A 00 3C 99 "
                 "28 7C 00 2A 1E 81 34 89 28 00 00 2A 00 3C 99 24 7F 00 2A 1E 81 34 89 24 00 00 "
                 "2A 00 3C 99 24 7F 00 2A 1E 81 34 89 24 00 00 2A 00 3C 99 2A 1E 81 34 89 2A 00 "
                 "3C 99 28 7C 00 2A 1E 81 34 89 2A 00 3C 99 2A 1E 81 34 89 2A 00 3C 89 28 00",
}

# Kick and snare eighths per meter (A bar); B bars add a kick on the last "and".
FIGURES = {
    "24": ([0], [2]),
    "34": ([0, 3], [2, 4]),
    "44": ([0, 3, 4], [2, 6]),
    "38": ([0], [2]),
    "58": ([0, 3], [2, 4]),
    "78": ([0, 2, 4], [3, 6]),
}


GHOST = 0x2C


def ghosts(meter, kind, busy):
    """Sixteenths (ticks) of the ghost strokes of one groove, `busy` the second form."""
    eighths = int(meter[0]) * (1 if meter.endswith("8") else 2)
    kicks, snares = FIGURES[meter]
    out = [s * E - 120 for s in snares if s > 0 and s - 1 not in snares]
    plain = list(out)
    if busy:
        out += [k * E + 120 for k in kicks[1:2] if k not in snares]
    if kind == "last":
        out = [g for g in out if g < (eighths - 2) * E]
        plain = [g for g in plain if g < (eighths - 2) * E]
    if busy and set(out) == set(plain):
        out.append(120)  # a short bar: the sixteenth after the downbeat instead
    return sorted(set(out))


def groove(meter, kind, ghosted=None):
    eighths = int(meter[0]) * (1 if meter.endswith("8") else 2)
    length = eighths * E
    short = meter in ("44",) or meter.endswith("8")
    hat_len = 180 if short else E
    kicks, snares = FIGURES[meter]
    kicks = list(kicks)
    if kind == "middleB" and meter in ("44", "34") and eighths - 1 not in kicks + snares:
        kicks.append(eighths - 1)
    notes = []
    last_open = kind in ("middleB", "last") and eighths > 2
    for e in range(eighths):
        at = e * E
        if last_open and e == eighths - 1:
            notes.append((at, E, OPEN_HAT, 0x28))
        if kind == "last" and e >= eighths - 2 and eighths >= 4:
            notes.append((at, 120, SNARE, 0x64 + 12 * (e - eighths + 2)))
            notes.append((at + 120, 120, SNARE, 0x5A + 12 * (e - eighths + 2)))
            if not (last_open and e == eighths - 1):
                notes.append((at, hat_len, HAT, 0x1E))
            continue
        if not (last_open and e == eighths - 1):
            notes.append((at, hat_len, HAT, 0x1E))
        if e in kicks:
            notes.append((at, hat_len, KICK, 0x7F))
        if e in snares:
            notes.append((at, hat_len, SNARE, 0x7C))
    if kind == "first":
        notes.append((0, length, CRASH, 0x3F))
    if ghosted is not None:
        notes += [(g, 120, SNARE, GHOST) for g in ghosts(meter, kind, ghosted)]
        notes.sort(key=lambda n: n[0])
    return text(notes, length, 10, KICK)


def grooves(t):
    for meter in ["24", "34", "44", "38", "58", "78"]:
        for kind in ["first", "middleA", "middleB", "last"]:
            key = meter + kind
            if key in QUOTED_GROOVES:
                t.quoted("grooves", key, QUOTED_GROOVES[key])
            t.add("grooves", key, [groove(meter, kind, False), groove(meter, kind, True)])


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.SINGLE_GROUP)
    lines(t)
    grooves(t)
    return t
