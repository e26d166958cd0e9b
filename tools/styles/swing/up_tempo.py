"""Double Time Swing and Up Tempo Swing: the fast swing of the family.

At 240 beats a minute the players thin out:
- comping: block chords, at most two strokes per chord symbol, mostly long
  holds and pushes a swung eighth early (figures per key below);
- bass: the Medium Swing lines without their swung pick-up notes (no note
  shorter than 320 ticks): plain quarter-note walks, the push figure opening
  the major and dominant keys, one 800 + 640 two-feel closing each
  three-beat key;
- drums: the ride with its skip stroke 300 ticks after beats 2 and 4 (the
  eighths straighten at this tempo), the ride note before it let go 4 ticks
  early; feathered bass drum, hi-hat on 2 and 4.
The two styles share bass and drums; their comping differs only in the
no-chord entries.
"""

from midi_text import chord_hits, rolled_chord, drum_bar
from grooves import KICK, SNARE, HTOM, PEDAL, LTOM, CRASH, RIDE
from medium_bass import DOM, SUS4, MAJ, MIN, HO, TRI, FIF
from walking import steps_up_a_fourth

B = 160
M = ["m1", "m2", "m3", "m4", "m5"]
QV = ["q1", "q2", "q3", "q4", "q5"]

# (start after the beat, length, voicing) per figure; "fill" is implied by
# the span.
UP_FIGURES = {
    "1": [[(0, 320, "m")]],
    "151": [[(0, 800, "m")], [(0, 160, "m")]],
    "152": [[(-160, 480, "m")], [(-160, 160, "m")]],
    "2": [[(0, 160, "m")], [(-160, 160, "m")], [(-160, 960, "m")], [(0, 800, "m")]],
    "3": [[(0, 1280, "m")]] * 6 + [
        [(0, 800, "m"), (800, 480, "m")], [(0, 160, "m"), (800, 160, "m")],
        [(0, 800, "m"), (800, 160, "m")], [(0, 160, "m"), (800, 480, "m")],
        [(0, 160, "m"), (480, 800, "m")]],
    "4": [[(0, 1760, "m")]] * 3 + [[(800, 960, "m")]] * 2 + [
        [(0, 960, "m"), (960, 800, "q")], [(0, 800, "m"), (800, 960, "q")]] +
        [[(-160, 1920, "m")]] * 5 + [
        [(-160, 160, "m"), (800, 160, "m")], [(0, 160, "m"), (800, 160, "m")],
        [(0, 800, "m"), (800, 160, "m")], [(0, 160, "m"), (800, 960, "m")],
        [(0, 1280, "m"), (1280, 160, "m")]],
}
SPAN = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}


def hits(figure, span):
    return chord_hits([(B + s, n, M if v == "m" else QV, 0x6E) for s, n, v in figure], span)


def silent(span):
    return chord_hits([], span).replace(" 32 01 ", " 32 00 ")


def up_comping_rows(style):
    rows = [("0", hits([(0, 7680, "m")], 7840))]
    if style == "UT":
        # the no-chord voicing breathed at velocity 1, as the last chord would be
        rows.append(("0n", rolled_chord(list(reversed(M)), [0, 29, 66, 110, 160], 1920, 0x01)))
    for code in ("1", "151", "152", "2", "3", "4"):
        rows += [(code, hits(f, SPAN[code])) for f in UP_FIGURES[code]]
        if code == "1" and style == "UT":
            rows.append(("1n", chord_hits([(B, 320, M, 0x01)], 480)))
        else:
            rows.append((code + "n", silent(SPAN[code])))
    return rows


# --- bass --------------------------------------------------------------------

DT_SHARP5 = ("00 91 R24 64 83 60 81 R24 00 00 91 R2C 70 83 60 81 R2C 00 00 91 R27 65 83 60 81 "
             "R27 00")


def note_lengths(text):
    """(velocity, length) of every note of a legato bass text."""
    t, i, out = text.split(), 0, []
    while i < len(t):
        velocity = int(t[i + 3], 16)
        i += 4
        length = 0
        while True:
            b = int(t[i], 16)
            i += 1
            length = (length << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        out.append((velocity, length))
        i += 3
    return out


def up_lines(ms_rows):
    """The Medium Swing lines a fast bassist keeps, key by key."""
    by_key = {}
    for key, text, prov in ms_rows:
        by_key.setdefault(key, []).append((text, prov))
    rows = [("0", "00 91 R18 64 BC 00 81 R18 00", "quoted")]
    for key, alts in by_key.items():
        if key == "0":
            continue
        if not key[0] in "234" or key.endswith("n") and key[1:] == "n" or key[1:] == "root":
            rows += [(key, t, p) for t, p in alts]
            continue
        rows += [(key, t, p) for t, p in keep(key, alts)]
    return rows


def keep(key, alts):
    code, suffix = key[0], key[1:]
    shapes = [[length for _, length in note_lengths(t)] for t, _ in alts]
    walk = [i for i, s in enumerate(shapes) if s == [480] * int(code)]
    push = [i for i, s in enumerate(shapes) if s == [320, 640, 480, 480]]
    two_feel = [i for i, s in enumerate(shapes) if s == [800, 640]]
    if code == "2":
        n = 3 if suffix in SUS4 else 2 if suffix in TRI + FIF + ["sus"] else 4
        chosen = walk[:n]
    elif code == "3":
        if suffix == "5":
            chosen = walk[:1]
        elif suffix == "2":
            chosen = walk[:3]
        else:
            chosen = walk[:5 if suffix in TRI + ["^7#5"] else 6] + two_feel[:1]
    else:
        n = 4
        chosen = (push[:1] + walk[:n]) if suffix in DOM + MAJ + SUS4 else walk[:5 if suffix in MIN else 4]
    out = [alts[i] for i in chosen]
    if key == "3-#5":  # Medium Swing walks four there; the fifth walk is our own
        out.insert(4, (DT_SHARP5, "quoted"))
    if key in DOUBLED:
        out[doubled_slot(out)] = out[first_alike(out)]
    return out


# Seven lines stand twice, each one more chance in the random choice: the slash
# chord's root walk (4root) and, where no quoted line stands, a plain walk of the
# chords a fast tune plays most (two and four beats of the minor seventh,
# dominant, major and half-diminished chords): the first that steps into the
# root a fourth up (the way these chords most often go), in place of the key's
# last walk on the root that does not, played with the same touch.
DOUBLED = {"2dom7", "2min7", "2maj7", "2h7", "4min7", "4maj7"}


def is_root_walk(text):
    return text.split()[2] == "R24" and len(set(length for _, length in note_lengths(text))) == 1


def doubled_slot(out):
    walks = [i for i, (t, p) in enumerate(out) if p != "quoted" and is_root_walk(t)]
    return max([i for i in walks if not steps_up_a_fourth(out[i][0])] or walks)


def first_alike(out):
    """The first root walk with the touch of the one it replaces, one that steps
    up a fourth where there is one."""
    touch = note_lengths(out[doubled_slot(out)][0])
    alike = [i for i, (t, p) in enumerate(out) if p != "quoted" and is_root_walk(t)
             and note_lengths(t) == touch and i != doubled_slot(out)]
    return next((i for i in alike if steps_up_a_fourth(out[i][0])), alike[0])


def medium_swing_copies(rows):
    """Medium Swing's lines (table, key, provenance, text) with a line standing
    twice in each key Double Time Swing doubles, by the same rule."""
    texts = {}
    for _, key, p, x in rows:
        texts.setdefault(key, []).append((x, p))
    for key in DOUBLED:
        out = texts[key]
        out[doubled_slot(out)] = out[first_alike(out)]
    seen = {}
    result = []
    for t, key, _, _ in rows:
        seen[key] = seen.get(key, -1) + 1
        x, p = texts[key][seen[key]]
        result.append((t, key, p, x))
    return result


# --- drums -------------------------------------------------------------------

def basic(beats, ride=(0x4E, 0x55, 0x4D, 0x4F, 0x57, 0x4F)):
    v = iter(list(ride) * 2)
    strokes = []
    for b in range(beats):
        t = b * 480
        strokes.append([t, 480, KICK, 0x1C])
        if b % 2:
            strokes.append([t, 296, RIDE, next(v)])
            strokes.append([t + 300, 176, RIDE, next(v)])
            strokes.append([t, 480, PEDAL, 0x40])
        else:
            strokes.append([t, 480, RIDE, next(v)])
    return strokes


def up_groove(beats, changes=()):
    s = basic(beats)
    for change in changes:
        kind, at = change[0], change[1]
        if kind == "snare":
            s.append([at, 160, SNARE, change[2]])
        elif kind == "kick":
            s = [x for x in s if not (x[2] == KICK and x[3] == 0x1C and x[0] <= at < x[0] + x[1])]
            s.append([at, change[3] if len(change) > 3 else 160, KICK, change[2]])
        elif kind == "crash":
            s.append([at, change[3], CRASH, change[2]])
        elif kind == "tom":
            s.append([at, 160, change[2], change[3]])
        elif kind == "noride":
            s = [x for x in s if not (x[2] == RIDE and x[0] == at)]
        elif kind == "ridev":
            for x in s:
                if x[2] == RIDE and x[0] == at:
                    x[3] = change[2]
        elif kind == "nopedal":
            s = [x for x in s if not (x[2] == PEDAL and x[0] == at)]
        elif kind == "silentone":
            s = [x for x in s if x[0] >= 480]
            s.append([0, 480, KICK, 0x01])
    return drum_bar([tuple(x) for x in s], beats * 480)


def opening(beats):
    return [("kick", 0, 0x52 if beats == 2 else 0x51, 480), ("crash", 0, 0x27, beats * 480),
            ("ridev", 0, 0x5F if beats == 2 else 0x5E), ("ridev", 480, 0x53)]


UP_MIDDLE4 = [
    [("snare", 780, 0x50)], [("snare", 1740, 0x58)], [("snare", 960, 0x46), ("snare", 1740, 0x5A)],
    [("snare", 300, 0x4A), ("snare", 1260, 0x52)], [("kick", 1740, 0x50)],
    [("kick", 780, 0x46), ("snare", 1440, 0x54)], [("snare", 780, 0x55), ("noride", 780)],
    [("snare", 0, 0x45), ("snare", 780, 0x5C)], [("kick", 1260, 0x5A), ("snare", 1740, 0x60)],
    [("snare", 300, 0x48), ("snare", 780, 0x50), ("snare", 1740, 0x68)],
    [("kick", 300, 0x29), ("kick", 1260, 0x3C)], [("snare", 1260, 0x4C), ("kick", 1740, 0x6E)],
    [("snare", 480, 0x48), ("snare", 1440, 0x50)],
    [("snare", 780, 0x4E), ("kick", 1740, 0x58), ("noride", 1740)],
]
UP_MIDDLE3 = [
    [("snare", 780, 0x50)], [("snare", 1260, 0x56)], [("kick", 780, 0x4A)],
    [("snare", 300, 0x4C), ("snare", 1260, 0x58)], [("snare", 960, 0x52)],
    [("kick", 1260, 0x5C), ("snare", 780, 0x48)], [("snare", 0, 0x46), ("snare", 780, 0x5A)],
    [("snare", 780, 0x52), ("noride", 780)], [("kick", 300, 0x3C), ("snare", 1260, 0x60)],
]
UP_LAST4 = [
    [("snare", 960, 0x50), ("snare", 1260, 0x5C), ("kick", 1440, 0x62), ("crash", 1440, 0x41, 480),
     ("noride", 1440), ("noride", 1740)],
    [("snare", 960, 0x4E), ("tom", 1260, LTOM, 0x4E), ("tom", 1440, HTOM, 0x4E),
     ("snare", 1740, 0x62), ("noride", 1440), ("noride", 1740)],
    [("snare", 1260, 0x58), ("kick", 1740, 0x64), ("crash", 1740, 0x42, 180), ("noride", 1740)],
    [("tom", 960, LTOM, 0x48), ("tom", 1260, LTOM, 0x49), ("snare", 1440, 0x5A),
     ("nopedal", 1440), ("kick", 1440, 0x5E), ("crash", 1440, 0x42, 480)],
    [("snare", 780, 0x54), ("snare", 1260, 0x5E), ("kick", 1740, 0x6A),
     ("crash", 1740, 0x43, 180), ("noride", 1740)],
]
UP_LAST3 = [
    [("snare", 780, 0x56), ("kick", 780, 0x5A), ("crash", 780, 0x41, 180), ("noride", 780)],
    [("snare", 960, 0x52), ("snare", 1260, 0x60), ("nopedal", 480)],
    [("snare", 300, 0x4C), ("snare", 960, 0x58), ("kick", 1260, 0x60), ("nopedal", 480)],
]


def up_grooves():
    rows = [("24first", up_groove(2, opening(2)))] * 3
    rows += [("24first", up_groove(2, v)) for v in (
        [("snare", 780, 0x52)], [("snare", 0, 0x4C), ("snare", 780, 0x58)], [("snare", 480, 0x50)])]
    rows.append(("24middle", up_groove(2)))
    rows.append(("24last", up_groove(2, [("snare", 300, 0x50), ("snare", 780, 0x5C),
                                         ("kick", 780, 0x60)])))
    rows.append(("34first", up_groove(3, opening(3))))
    rows += [("34middle", up_groove(3))] * 6
    middle3 = [up_groove(3, v) for v in UP_MIDDLE3]
    rows += [("34middle", t) for t in middle3 + middle3[:2]]
    rows += [("34last", up_groove(3, v)) for v in UP_LAST3]
    rows.append(("44first", up_groove(4, [("silentone", 0)])))
    rows += [("44middle", up_groove(4))] * 7 + [("44middle", up_groove(4, v)) for v in UP_MIDDLE4]
    rows += [("44last", up_groove(4, v)) for v in UP_LAST4]
    return rows
