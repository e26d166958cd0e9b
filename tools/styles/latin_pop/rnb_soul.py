"""RnB and Soul: keyboard chords over a sixteenth-note bass and groove.

RnB (swung sixteenths: each eighth split 160 + 80): the Rhodes rolls the
voicing from the top down (m5 to m1, a tick apart) at 102 and holds it; some
alternatives move to a second voicing (q5 to q1) on a later beat or 80 ticks
before beat 3. The Q bass plays short low roots (80 ticks) on the swung grid
(ticks 0, 160, 240 and 400 of a beat), with rests, ending on a silent R18 at
velocity 1. Drums: closed hi-hat eighths (plain) or off-beats (p), side stick
on 2 and 4, kick on 1 and on swung sixteenths, an open hi-hat on the "and" of
3; B and "last" bars add kicks in the last beat.

Soul (straight sixteenths): the Rhodes leads by an eighth and strikes all five
voicing notes at 110, mostly on the chord, held or struck again on later
eighths, some alternatives changing to a second voicing. The Moog bass plays a
dotted eighth and a sixteenth (root, then root or octave), sixteenths on the
octave at the end of beat 2 and on the root from beat 3; the "p" set keeps
the first two beats on the low root. Drums: hi-hat and maracas sixteenths,
kick on 1, the last sixteenth of 1 and the "and" of 2, the china as backbeat;
"last" bars end with a tom fill or kick-and-china sixteenths.
"""
from midi_text import CODES, E, Q, S, Table, code_ticks, drums, silent, strokes, text



# ---------------------------------------------------------------- RnB

def rolled(at, letter, vel, together=False):
    order = [1, 2, 3, 4, 5] if together else [5, 4, 3, 2, 1]
    return [(at + (0 if together else i), "%s%d" % (letter, v), vel) for i, v in enumerate(order)]


def chord_text(strikes, length):
    """strikes: (at, voice, velocity), rolled a few ticks apart; every note is
    let go when the next voicing comes in, the last ones at the entry's end."""
    strikes = sorted(strikes, key=lambda s: s[0])
    notes = []
    for at, voice, vel in strikes:
        later = [s[0] for s in strikes if s[0] - at > 4]
        end = min(later) if later else length
        notes.append((at, end - at, voice, vel))
    return text(notes, length, 1, filler=None, running=True, offs_by_note=True)


def rnb_rhythm(length, moves, first_vel=0x66, together=False):
    strikes = rolled(0, "m", first_vel, together)
    for at, letter, vel, tog in moves:
        strikes += rolled(at, letter, vel, tog)
    return chord_text(strikes, length)


def rnb_rhythms(t):
    t.add("rhythms", "0", text([(at, 3992 - at, "m%d" % v, 0x66) for at, v in
                                zip([0, 5, 11, 19, 24], [5, 4, 3, 2, 1])], 3992, 1, filler=None,
                               running=True, offs_by_note=True))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    one = rnb_rhythm(480, [])
    t.quoted("rhythms", "1", one)
    t.add("rhythms", "2", [rnb_rhythm(960, [])] * 2 +
          [rnb_rhythm(960, [(480, "q", 0x66, False)], first_vel=0x5E)])
    t.add("rhythms", "3", [rnb_rhythm(1440, []), rnb_rhythm(1440, [(720, "q", 0x61, False)]),
                           rnb_rhythm(1440, [(960, "q", 0x61, False)])])
    t.add("rhythms", "4", [
        rnb_rhythm(1920, [(880, "q", 0x66, True)], together=True),
        rnb_rhythm(1920, [(880, "q", 0x66, True), (1440, "m", 0x66, True)], together=True),
        rnb_rhythm(1920, [(1440, "q", 0x61, False)])])
    for code in ["151", "152"]:
        t.add("rhythms", code, rnb_rhythm(720, []))
    for code in CODES:
        t.add("rhythms", code + "n", silent(code_ticks(code), 1, "32"))
    t.add("rhythms", "p1", one)
    t.add("rhythms", "p2", rnb_rhythm(960, []))
    t.add("rhythms", "p3", rnb_rhythm(1440, []))
    t.add("rhythms", "p4", [rnb_rhythm(1920, [])] * 2 + [rnb_rhythm(1920, [(1440, "q", 0x61, False)])])
    for code in ["151", "152"]:
        t.add("rhythms", "p" + code, rnb_rhythm(720, []))
    for code in CODES:
        t.add("rhythms", "p" + code + "n", silent(code_ticks(code), 1, "32"))
    t.quote({("rhythms", "4"): [0], ("rhythms", "1n"): [0]})


def swung(beats, length, tail=True):
    """beats: per beat the swung-grid places struck (0, 160, 240, 400), a
    number alone for an 80-tick note, (place, ticks) for a longer one; the
    entry ends on a silent R18 at velocity 1 in its last 80 ticks."""
    notes = []
    for b, places in enumerate(beats):
        for p in places:
            at, d = (p, 80) if isinstance(p, int) else p
            notes.append((b * Q + at, d, "R18", 0x7F))
    if tail and (not notes or notes[-1][0] + notes[-1][1] <= length - 80):
        notes.append((length - 80, 80, "R18", 0x01))
    return text(notes, length, 2, "24")


RNB_LINES = {
    "1": [[[0]], [[0, 240]]],
    "2": [[[0, 240, 400], [160]], [[0], [0, 240]], [[0, 240], [240]], [[], [(160, 320)]],
          [[0, 160], [240, 400]]],
    "3": [[[0, 240, 400], [400], [160, 240]], [[0], [240, 400], [0, 240]],
          [[(0, 240)], [160, 240], [400]]],
    "4": [[[0, 240, 400], [400], [160, 240], [0, 160]], [[0, 240], [400], [0, 240, 400], [160]],
          [[(0, 320)], [240, 400], [160], [0, 240]], [[], [0, 240], [400], [0, 160, 240]]],
    "151": [[[0, 240], [160]], [[0], [0, 160]], [[(0, 400)], []]],
}
RNB_PRE = {
    "3": [[[0], [], [0, 240]], [[0, 240], [400], [160]], [[0, 240], [400], [160]],
          [[(0, 400)], [240], [0]], [[(0, 400)], [240], [0]], [[], [0, 240], [240]]],
    "4": [[[0], [240], [0, 240], [160]], [[0, 240], [], [0], [240, 400]],
          [[(0, 240)], [400], [160, 240], []], [[0], [0, 240], [400], [0]],
          [[], [240, 400], [0], [0, 240]]],
}


def rnb_lines(t):
    t.add("lines", "0", text([(0, 3840, "R18", 0x64)], 3840, 2))
    for prefix in ["", "p"]:
        for code in CODES:
            src = "151" if code == "152" else code
            figures = (RNB_PRE if prefix else {}).get(src, RNB_LINES[src])
            for beats in figures:
                t.add("lines", prefix + code + "root", swung(beats, code_ticks(code)))
        for code in CODES:
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "1root"): [0], ("lines", "2root"): [3], ("lines", "4root"): [0]})


def rnb_groove(meter, kind, pre):
    eighths = int(meter[0]) * (1 if meter.endswith("8") else 2)
    length = eighths * E
    if meter.endswith("8") and kind == "middleA":
        kind = "middleB"
    if kind == "last":
        kind = "middleB"
    hits = []
    open_at = 1200 if meter in ("44", "78") else (720 if meter in ("34", "58") else None)
    for e in range(eighths):
        at = e * E
        if pre and e % 2 == 0:
            continue
        if not pre and at == open_at:
            hits.append((at, 276, "2E", 0x32))
        else:
            hits.append((at, 160, "2A", 0x28))
    hits += [(b, 160, "25", 0x6E) for b in (480, 1440) if b < length]
    kicks = [0] + [k for k in (880,) if k < length]
    if kind == "middleB" and length >= 960:
        kicks += [length - Q + 160, length - 80]
    elif length >= 1440:
        kicks.append(1200)
    for k in sorted(set(kicks)):
        hits.append((k, 80 if k else 160, "24", 0x7F))
    if kind == "first":
        hits.append((0, length, "39", 0x32))
    return drums(hits, length)


RNB_QUOTED = {
    "24middleA": "00 99 24 7F 00 2A 28 81 20 89 24 00 00 2A 00 50 99 2A 28 81 20 89 2A 00 50 99 25 "
                 "6E 00 2A 28 81 20 89 25 00 00 2A 00 50 99 2A 28 81 20 89 2A 00 00 99 24 7F 50 89 "
                 "24 00",
    "p24middleA": "00 99 24 7F 81 20 89 24 00 50 99 2A 28 81 20 89 2A 00 50 99 25 6E 81 20 89 25 "
                  "00 50 99 2A 28 81 20 89 2A 00 00 99 24 7F 50 89 24 00",
    "44middleA": "00 99 24 7F 00 2A 28 81 20 89 24 00 00 2A 00 50 99 2A 28 81 20 89 2A 00 50 99 25 "
                 "6E 00 2A 28 81 20 89 25 00 00 2A 00 50 99 2A 28 81 20 89 2A 00 00 99 24 7F 50 89 "
                 "24 00 00 99 2A 28 81 20 89 2A 00 50 99 24 7F 00 2E 32 50 89 24 00 81 20 99 25 6E "
                 "00 2A 28 24 89 2E 00 2C 89 25 00 50 89 2A 00 50 99 2A 28 81 70 89 2A 00",
}


def rnb_grooves(t):
    for pre in [False, True]:
        p = "p" if pre else ""
        for meter in ["24", "34", "44", "38", "58", "78"]:
            for kind in ["first", "middleA", "middleB", "last"]:
                key = p + meter + kind
                if key in RNB_QUOTED:
                    t.quoted("grooves", key, RNB_QUOTED[key])
                else:
                    t.add("grooves", key, rnb_groove(meter, kind, pre))


def rnb(groups):
    t = Table()
    rnb_rhythms(t)
    groups.add_groups(t, groups.SINGLE_GROUP)
    rnb_lines(t)
    rnb_grooves(t)
    return t


# ---------------------------------------------------------------- Soul

SOUL_LENGTH = {"0": 4080, "1": 480, "2": 960, "3": 1440, "4": 1920, "151": 960, "152": 480}
SOUL = {
    "0": [[(240, 3840)]],
    "1": [[(240, 240)]],
    "151": [[(240, 720)]],
    "152": [[(0, 480)]],
    "2": [[(240, 720)]] * 3 + [[(240, 240), ("q", 720, 240)]],
    "3": [[(240, 1200)], [(240, 480), (960, 480)], [(240, 240), (720, 240), ("q", 960, 480)]],
    "4": [[(240, 1680)], [(240, 480), (960, 960)], [(0, 240), (480, 240), (720, 1200)],
          [(240, 240), (720, 480), ("q", 1200, 720)], [(240, 720), ("q", 960, 960)],
          [(0, 480), (720, 240), (1200, 720)], [(240, 240), (720, 240), (1200, 240), (1680, 240)],
          [(240, 960), ("q", 1440, 480)]],
}


def soul_rhythms(t):
    for code in ["0", "1", "2", "3", "4", "151", "152"]:
        for figure in SOUL[code]:
            t.add("rhythms", code, strokes(figure, SOUL_LENGTH[code]))
    t.quoted("rhythms", "0n", "00 90 32 00 8F 00 80 32 00")
    for code in CODES:
        t.add("rhythms", code + "n", silent(SOUL_LENGTH[code], 1, "32"))
    t.quote({("rhythms", "1"): [0], ("rhythms", "152"): [0], ("rhythms", "151"): [0],
             ("rhythms", "4"): [2]})


def sixteenths(notes, length):
    """Bass notes on straight sixteenths, a silent 0x24 filler in the last
    sixteenth when the line ends early."""
    out = [(s, d, n, 0x7F) for s, d, n in notes]
    if out[-1][0] + out[-1][1] < length:
        out.append((length - S, S, "24", 0x00))
    return text(out, length, 2)


def soul_line(code, pre):
    low = "R18" if pre else "R24"
    if code == "1":
        return sixteenths([(0, 480, low)], 480)
    head = [(0, 360, low), (360, 120, "R18" if pre else "R30")]
    if code in ("151", "152", "2") or pre:
        return sixteenths(head, code_ticks(code))
    notes = head + [(720, S, "R30"), (840, S, "R30"), (960, 240, "R24"), (1320, S, "R24")]
    if code == "4":
        notes += [(1440, 240, "R24"), (1680, S, "R30"), (1800, S, "R24")]
    return sixteenths(notes, code_ticks(code))


def soul_lines(t):
    t.add("lines", "0", text([(0, 3840, "R18", 0x64)], 3840, 2))
    for prefix in ["", "p"]:
        for code in CODES:
            t.add("lines", prefix + code + "root", soul_line(code, bool(prefix)))
        for code in CODES:
            t.add("lines", prefix + code + "n", silent(code_ticks(code), 2, "24"))
    t.quote({("lines", "2root"): [0], ("lines", "p2root"): [0]})


HAT_V = [0x32, 0x11, 0x32, 0x1B]
MARACAS_V = [0x3C, 0x1E, 0x1E, 0x32]
SOUL_KICKS = {("A", False): [0, 360, 720, 1200, 1320], ("B", False): [0, 360, 720, 1080, 1560],
              ("A", True): [0, 360, 720, 840], ("B", True): [0, 360, 720, 1200]}
SOUL_CHINA = {("A", False): [480, 1440], ("B", False): [480, 1440, 1800],
              ("A", True): [480, 1440], ("B", True): [480, 1440, 1680]}


def soul_bar(letter, pre, length):
    hits = [(i * S, S, "2A", HAT_V[i % 4]) for i in range(length // S)]
    if not pre:
        hits += [(i * S, S, "46", MARACAS_V[i % 4]) for i in range(length // S)]
    hits += [(k, S, "24", 0x7F) for k in SOUL_KICKS[(letter, pre)] if k < length]
    hits += [(c, S, "34", 0x7F) for c in SOUL_CHINA[(letter, pre)] if c < length]
    return hits


def soul_fill(hits, length, toms):
    start = length - Q
    kept = [h for h in hits if h[0] < start or h[2] in ("2A", "46")]
    if toms:
        return kept + [(start + i * S, S, ("30", "30", "2F", "2F")[i], 0x64) for i in range(4)]
    return kept + [(start, S, "24", 0x7F), (start + 2 * S, S, "24", 0x7F),
                   (start + 2 * S, S, "34", 0x7F), (start + 3 * S, S, "34", 0x7F)]


def soul_grooves(t):
    for pre in [False, True]:
        p = "p" if pre else ""
        for meter in ["24", "34", "44", "38", "58", "78"]:
            length = int(meter[0]) * (E if meter.endswith("8") else Q)
            a, b = soul_bar("A", pre, length), soul_bar("B", pre, length)
            if meter in ("38", "58"):
                b = a
            first = a + [(0, length, "39", 0x3D)]
            if meter == "38":
                lasts = [a]
            else:
                two = not pre and meter in ("24", "34", "44", "78")
                lasts = [soul_fill(b, length, True)] + ([soul_fill(b, length, False)] if two else [])
            for kind, bars in [("first", [first]), ("middleA", [a]), ("middleB", [b]),
                               ("last", lasts)]:
                for hits in bars:
                    t.add("grooves", p + meter + kind, drums(hits, length))
    t.quote({("grooves", "p24middleA"): [0], ("grooves", "p44middleA"): [0]})


def soul(groups):
    t = Table()
    soul_rhythms(t)
    groups.add_groups(t, groups.SINGLE_GROUP)
    soul_lines(t)
    soul_grooves(t)
    return t
