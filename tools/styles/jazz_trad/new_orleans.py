"""New Orleans Swing (JazzNewOrleansSwing): two feels, chosen by chorus.

Pre set (first and last chorus): the comping mostly holds its chords; the bass
plays beat 1, the swung upbeat of beat 2 and (4/4) beat 4; the snare plays every
swung eighth with accents and press rolls over the bass drum's pattern.
Plain set: the comping mostly stabs; the bass walks (walking.py) with swung skip
notes; the drums play the ride figure on note 60 over a feathered bass drum.

Comping figures are drawn from every figure the rules allow: one to three
chords on the swung grid (pattern times 0, 160, 480, 640, 960, 1120, 1440, 1600;
160 is the first beat), alternating the m and q voicings; a chord is a 160-tick
stab or is held to 20 ticks before the next chord, to at least 160 ticks
before it, or to the end; an early end is closed by a velocity-1 m1 over the
last 160 ticks. Picks favour beats 2 and 4 and the Charleston, and differ.
"""
import itertools
import random

import walking
from common import Q, TRAD_GROUPS, Table, group_rows, note, off, on, r, silent, text
from comping import SECOND, VOICES, block, filler

CH, BASS, DRUMS = 1, 2, 10
V = 0x6E
STARTS = [0, 160, 480, 640, 960, 1120, 1440, 1600]
SPANS = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}

Q_P4 = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 8D 60 80 m1 00 00 m2 00 00 m3 00 00 m4 "
        "00 00 m5 00")
Q_4 = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 81 20 80 m1 40 00 m2 40 00 m3 40 00 m4 "
       "40 00 m5 40 85 00 90 q1 6E 00 q2 6E 00 q3 6E 00 q4 6E 00 q5 6E 81 20 80 q1 40 00 q2 40 00 q3 "
       "40 00 q4 40 00 q5 40 85 00 90 m1 01 81 20 80 m1 40")
Q_2 = ("83 60 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 83 60 80 m1 00 00 m2 00 00 m3 00 00 m4 "
       "00 00 m5 00")
Q_0 = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 9E 00 80 m1 00 00 m2 00 00 m3 00 00 m4 "
       "00 00 m5 00")
Q_0N = ("00 90 m5 01 1D m4 01 25 m3 01 2C m2 01 32 m1 01 8D 60 80 m1 00 00 m2 00 00 m3 00 00 m4 00 "
        "00 m5 00")


def figure_text(chords, span):
    """chords: (start, end); voicings alternate m, q, m."""
    ev = []
    for i, (start, end) in enumerate(chords):
        voices = VOICES if i % 2 == 0 else SECOND
        ev += block(start, end - start, voices, V, 0x40 if end - start == 160 else 0, CH, rank=i)
    if chords[-1][1] < span:
        ev += filler(span - 160, span, off_velocity=0x40)
    return text(ev, span)


def figures(span, count):
    """Every figure of `count` chords the rules allow, as tuples of (start, end)."""
    starts = [s for s in STARTS if s <= span - 160]
    out = []
    for combo in itertools.combinations(starts, count):
        options = []
        for i, s in enumerate(combo):
            nxt = combo[i + 1] if i + 1 < len(combo) else None
            ends = {s + 160}
            if nxt is None:
                ends.add(span)
                ends = {e for e in ends if e == span or e <= span - 160}
            else:
                if nxt - s < 320:
                    ends = {s + 160} if nxt - s >= 160 else set()
                else:
                    ends |= {nxt - 20}
                    ends |= {e for e in (nxt - 160,) if e - s >= 320}
            options.append(sorted(ends))
        for ends in itertools.product(*options):
            out.append(tuple(zip(combo, ends)))
    return out


def weight(fig, span, pre):
    w = 0.0
    for start, end in fig:
        beat_of = (start - 160) % 480
        if start in (640, 1600):
            w += 2.0  # two and four
        if start == 960 or start == 160:
            w += 1.5  # the Charleston
        if beat_of == 320:
            w += 0.8  # a swung push
        if start == 0:
            w += 0.5
        held = end - start > 160
        w += (1.2 if held else -0.4) if pre else (1.2 if not held else -0.5)
    if pre and fig[-1][1] == span:
        w += 1.0
    return w


def held_inner(fig):
    """How many chords before the last are held rather than stabbed."""
    return sum(1 for start, end in fig[:-1] if end - start > 160)


def select(code, pre, plan, rng, must=()):
    """plan: (chords, last held to the end, inner chords held or None, distinct,
    entries); each category's figures differ, its repeats list the first ones
    again. `must` figures are taken first in their categories."""
    span = SPANS[code]
    out = []
    for count, held_end, inner, distinct, entries in plan:
        def fits(f):
            return len(f) == count and (f[-1][1] == span) == held_end and \
                (inner is None or held_inner(f) == inner)
        pool = [f for f in figures(span, count) if fits(f)]
        pool.sort(key=lambda f: (-weight(f, span, pre), f))
        top = pool[: max(distinct * 3, 6)]
        rng.shuffle(top)
        top.sort(key=lambda f: -weight(f, span, pre) + rng.random() * 2.5)
        chosen = [f for f in must if fits(f)]
        chosen += [f for f in top if f not in chosen][: distinct - len(chosen)]
        assert len(chosen) == distinct, (code, pre, count, held_end, inner)
        out += chosen + [chosen[i % distinct] for i in range(entries - distinct)]
    return out


# Comping plans per key: (chords, last chord held to the end, inner chords held,
# distinct figures, entries). They give the description's counts: p2 20 one-chord
# entries (15 held, 6 texts), p3 7 one- and 19 two-chord entries (21 held, 20
# texts), p4 5 and 26 (22 held, all different); 2 15 and 2 (8 texts), 3 4, 20 and
# 5 (27 texts), 4 5, 30 and 7 (41 texts); in 2 to 4, 120 of the 164 chords are
# 160-tick stabs and 26 of the 88 entries end on a held chord.
PLANS = {
    "p2": [(1, True, None, 4, 15), (1, False, None, 2, 5)],
    "p3": [(1, True, None, 4, 6), (2, True, None, 12, 15), (1, False, None, 1, 1),
           (2, False, None, 3, 4)],
    "p4": [(1, True, None, 4, 4), (2, True, None, 18, 18), (1, False, None, 1, 1),
           (2, False, None, 8, 8)],
    "2": [(1, True, 0, 2, 6), (1, False, 0, 4, 9), (2, False, 0, 1, 1), (2, True, 0, 1, 1)],
    "3": [(1, True, 0, 1, 1), (1, False, 0, 2, 3), (2, True, 0, 5, 5), (2, False, 0, 11, 12),
          (2, False, 1, 3, 3), (3, False, 0, 3, 3), (3, True, 0, 1, 1), (3, False, 1, 1, 1)],
    "4": [(1, True, 0, 2, 2), (1, False, 0, 3, 3), (2, True, 0, 6, 6), (2, True, 1, 2, 2),
          (2, False, 0, 11, 12), (2, False, 1, 10, 10), (3, False, 0, 3, 3),
          (3, True, 0, 2, 2), (3, False, 1, 2, 2)],
}
FIRST = {"p2": ((160, 960),), "p3": ((160, 1440),), "p4": ((160, 1920),)}
QUOTED_FIGURES = {"2": ((480, 960),), "4": ((160, 320), (960, 1120))}


def comping(t):
    rng = random.Random(walking.seed("new-orleans-comping"))
    shared = {
        "1": [figure_text(((160, 480),), 480)],
        "151": [figure_text(((160, 960),), 960),
                text(block(160, 160, VOICES, V, 0x40, CH) + [on(320, CH, "32", 1, rank=99),
                                                            off(960, CH, "32", 0, rank=99)], 960)],
        "152": [figure_text(((0, 480),), 480),
                text(block(0, 160, VOICES, V, 0x40, CH) + [on(160, CH, "32", 1, rank=99),
                                                          off(480, CH, "32", 0, rank=99)], 480)],
    }
    for key, plan in PLANS.items():
        code = key.lstrip("p")
        must = [f for f in (FIRST.get(key), QUOTED_FIGURES.get(key)) if f]
        chosen = select(code, key.startswith("p"), plan, rng, must)
        if must:  # the first entry (a quoted figure in the plain keys) leads
            chosen.remove(must[0])
            chosen.insert(0, must[0])
        texts = [figure_text(f, SPANS[code]) for f in chosen]
        for x in texts:
            prov = "quoted" if {"p4": Q_P4, "4": Q_4, "2": Q_2}.get(key) == x else "authored"
            t.add("rhythms", key, x, prov)
    for code in ("1", "151", "152"):
        for prefix in ("", "p"):
            for x in shared[code]:
                t.add("rhythms", prefix + code, x)
    for prefix in ("", "p"):
        for code, span in SPANS.items():
            if code == "4":
                t.add("rhythms", prefix + "4n", "00 90 32 00 8F 00 80 32 00", "quoted")
            else:
                t.add("rhythms", prefix + code + "n", silent(span, CH, "32"))
    t.add("rhythms", "0", Q_0, "quoted")
    t.add("rhythms", "0n", Q_0N, "quoted")


# Bass: entries per group of codes p2, p3, p4, 2, 3, 4 (the "n" keys hold one).
COUNTS = {
    "dom7": (2, 5, 5, 7, 26, 26), "dom7#11": (2, 5, 5, 7, 26, 26), "dom7alt": (2, 5, 5, 7, 22, 23),
    "dom13": (2, 5, 5, 7, 24, 21), "7sus": (2, 4, 4, 5, 15, 20), "sus": (2, 4, 2, 5, 9, 11),
    "maj7": (2, 5, 5, 7, 26, 26), "maj7#11": (2, 5, 5, 7, 26, 26), "min": (2, 5, 4, 6, 19, 17),
    "min7": (2, 5, 5, 6, 24, 26), "h7": (2, 5, 5, 6, 23, 20), "dim": (2, 5, 5, 6, 11, 17),
    "fifths": (2, 4, 2, 5, 6, 9), "+": (2, 4, 4, 4, 10, 7), "^7#5": (2, 4, 5, 7, 17, 15),
    "-#5": (2, 5, 4, 6, 19, 17), "root": (2, 2, 2, 4, 4, 4),
}
PARTS = [g for g, _ in TRAD_GROUPS] + ["+", "^7#5", "-#5", "root"]
LOW_ROOTS = "00 91 R18 64 83 60 81 R18 00 00 91 R18 64 83 60 81 R18 00"
DOUBLED3 = {"dom13": 2, "dom7": 1, "dom7#11": 1, "dom7alt": 1, "maj7": 1, "maj7#11": 1, "min": 1,
            "-#5": 1, "min7": 1}
Q_P4DOM7 = ("00 91 R18 64 83 60 81 R18 00 82 40 91 R1F 70 83 60 81 R1F 00 81 20 91 R24 70 83 60 81 "
            "R24 00")
Q_4DOM7 = [("00 91 R18 64 83 60 91 R1C 70 00 81 R18 00 83 60 91 R1D 64 00 81 R1C 00 83 60 91 R1F "
            "70 00 81 R1D 00 83 60 81 R1F 00"),
           ("00 91 R18 64 83 60 91 R22 70 00 81 R18 00 82 40 91 R24 78 00 81 R22 00 81 20 91 R21 "
            "64 00 81 R24 40 83 60 91 R1F 70 00 81 R21 00 83 60 81 R1F 00")]
TWO_VOICE = ("00 91 R2B 64 83 60 91 R24 70 83 60 81 R2B 00 00 81 R24 00 00 91 R2B 64 83 60 91 R24 "
             "70 83 60 81 R2B 00 00 81 R24 00")


OTHER_SHARE = 0.174
# The walking lines are ordered by the line, not the group, so the qualities share
# the lines their tones allow; of the orders tried this salt gave the 363 distinct
# texts in 1018 entries the style lists and the most bars that approach the next root.
# (Lines that lead back to their own root as well now come first, and the notes a
# quality of a group refuses are mended per group: 397 distinct texts.)
LINE_ORDER = "nos-33"


def walk_text(pitches, split=None, skip_velocity=0x78):
    """One note per beat, 480 ticks; `split` beat: 320 ticks and a 160-tick skip
    note on its swung upbeat leading into the next note."""
    beats = len(pitches)
    vel = [0x64, 0x64] if beats == 2 else [0x64, 0x70, 0x64, 0x70]
    notes = []
    for i, p in enumerate(pitches):
        notes.append((i * Q, 0x24 + p, vel[i]))
        if split == i:
            nxt = pitches[i + 1] if i + 1 < beats else p
            skip = p + 12 if p < -6 else p - 12 if i + 1 == beats else nxt + (1 if nxt < p else -1)
            if skip == nxt or skip < -20 or skip > 12:
                skip = p + 12 if p <= 0 else p - 12
            notes.append((i * Q + 320, 0x24 + skip, skip_velocity))
    ev = []
    for i, (start, value, v) in enumerate(notes):
        end = notes[i + 1][0] if i + 1 < len(notes) else beats * Q
        ev += note(start, end - start, BASS, r(value), v)
    return text(ev, beats * Q)


def plain_bass(part, beats, count, key, raise_=None):
    if beats == 2:
        doubled = 0 if part == "+" else 2
        n = count - doubled
        lines = walking.pick(part, 2, n + 2, key, order=LINE_ORDER)
        lines = [l for l in lines if l != [-12, -12]][:n]
        texts = [walk_text(l, split=1 if i == n - 1 and part not in ("root", "fifths") else None,
                           skip_velocity=0x7F) for i, l in enumerate(lines)]
        return texts + [LOW_ROOTS] * doubled
    doubled = DOUBLED3.get(part, 0) if beats == 3 else 0
    n = count - doubled
    # about one line in six starts on another chord tone: 104 of the 678 lines
    # that are not repeats (checked in bass())
    others = 0 if part in ("root", "fifths") else round(OTHER_SHARE * n)
    lines = walking.pick(part, beats, n, key, others=others, order=LINE_ORDER)
    if raise_:
        # Two lines that differ only in the raised tone would become one: the second
        # keeps its tone, and the table's mending moves it to one the chord takes.
        out = []
        for l in lines:
            up = walking.raised(l, *raise_)
            out.append(l if up in out else up)
        lines = out
    texts = []
    for i, l in enumerate(lines):
        # the last few lines of a key split a beat with a skip note
        split = None
        if part not in ("root", "fifths") and i >= n - min(5, n // 4):
            split = (i % (beats - 1))
        texts.append(walk_text(l, split, 0x78 + i % 3))
    if beats == 4 and part in ("maj7", "maj7#11"):
        texts[-1] = TWO_VOICE
    return texts + texts[:doubled]


def pre_bass(part, code):
    chord, _ = walking.TONES[part]
    third = next((c for c in chord if c in (3, 4, 5)), None)
    fifth = next((c for c in chord if c in (6, 7, 8)), None)
    tones = [x for x in (fifth, third) if x is not None] or [12]
    if fifth is None and third is not None:
        # a chord without a fifth (dom7alt) answers with its seventh as well, so
        # that its five pre lines stay five different lines
        tones.append(next(c for c in chord if c in (9, 10, 11)))
    if code == "2":
        return [text(note(0, 480, BASS, r(root), 0x64) + note(800, 160, BASS, r(root), 1), 960)
                for root in (0x18, 0x24)]
    out = []
    if code == "3":
        for root in (0x18, 0x24):
            for t_ in tones + [12]:
                second = root + t_ if t_ != 12 else (0x24 if root == 0x18 else 0x18)
                out.append(text(note(0, 480, BASS, r(root), 0x64) +
                                note(800, 640, BASS, r(second), 0x70), 1440))
        return out
    seventh = next((c for c in chord if c in (9, 10, 11)), None)
    for root in (0x18, 0x24):
        for t_ in tones + [12]:
            second = root + t_ if t_ != 12 else (0x24 if root == 0x18 else 0x18)
            last = 0x18 + (tones[0] if tones[0] != 12 else 12)
            if root == 0x18 and (last == second or tones[0] == 12):
                # From C1 the line answers on the fifth, which leads a fourth up by
                # a step and back to its own root from the fifth; where the second
                # note took it, on the seventh (a step from the root), else the octave.
                last = 0x18 + seventh if seventh is not None else 0x24
            out.append(text(note(0, 480, BASS, r(root), 0x64) + note(800, 480, BASS, r(second), 0x70)
                            + note(1440, 480, BASS, r(last), 0x70), 1920))
    return out


def bass(t):
    t.extend(group_rows(TRAD_GROUPS))
    t.add("lines", "0", "00 91 R18 64 9E 00 81 R18 00", "quoted")
    for part in PARTS:
        counts = COUNTS[part]
        for prefix in ("", "p"):
            for code, span in (("1", 480), ("151", 800), ("152", 640)):
                t.add("lines", prefix + code + part, text(note(0, span, BASS, "R24", 0x64), span))
        for i, code in enumerate(("2", "3", "4")):
            want = counts[i]
            pool = pre_bass(part, code)
            if part == "dom7" and code == "4":
                pool = [Q_P4DOM7] + [x for x in pool if x != Q_P4DOM7]
            seen = []
            for x in pool:
                if x not in seen:
                    seen.append(x)
            while len(seen) < want:
                seen.append(seen[len(seen) % 2])
            for x in seen[:want]:
                quoted = x == Q_P4DOM7 and part == "dom7"
                t.add("lines", "p" + code + part, x, "quoted" if quoted else "authored")
        for i, beats in enumerate((2, 3, 4)):
            # the #11 and #5 groups walk their parent's lines with F raised to F#
            # (G to G# for -#5), as a bassist adjusts a line to the altered tone
            parent = {"dom7#11": ("dom7", 5, 6), "maj7#11": ("maj7", 5, 6),
                      "-#5": ("min", 7, 8)}.get(part)
            if parent and beats > 2:
                texts = plain_bass(parent[0], beats, counts[3 + i], "nos", raise_=parent[1:])
            else:
                texts = plain_bass(part, beats, counts[3 + i], "nos")
            if part == "dom7" and beats == 4:
                # the quoted lines take the places of root-start lines (and of a line
                # of ours that came out as one of them)
                last = max(i for i, x in enumerate(texts) if x.split()[2] in ("R18", "R24"))
                rest = [x for i, x in enumerate(texts) if i not in (0, last)]
                spare = [x for x in plain_bass(part, beats, counts[3 + i] + 4, "nos")
                         if x not in texts and x not in Q_4DOM7]
                rest = [x if x not in Q_4DOM7 else spare.pop(0) for x in rest]
                texts = [Q_4DOM7[0]] + rest[:last - 1] + [Q_4DOM7[1]] + rest[last - 1:]
            for x in texts:
                prov = "quoted" if x in Q_4DOM7 or x == LOW_ROOTS else "authored"
                t.add("lines", str(beats) + part, x, prov)
    check_starts(t.rows)
    for prefix in ("", "p"):
        for code, span in (("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440),
                           ("4", 1920)):
            x = "00 91 24 00 8F 00 81 24 00" if code == "4" else silent(span, BASS, "24")
            quoted = code == "4" and not prefix
            t.add("lines", prefix + code + "n", x, "quoted" if quoted else "authored")


def check_starts(rows):
    """Of the 720 plain lines of codes 2 to 4, 104 start on a chord tone other than
    the root (the 574 of 678 of the description: the lines left aside there, the
    listed repeats and the root and fifths lines, all start on the root)."""
    on_root, other = 0, 0
    for table, key, _, x in rows:
        if table != "lines" or key[0] not in "234" or key[1:] == "n":
            continue
        first = x.split()[2]
        on_root += first in ("R18", "R24")
        other += first not in ("R18", "R24")
    assert (on_root, other) == (616, 104), (on_root, other)


KICK, SNARE, PEDAL, CRASH, RIDE, LOWTOM, FLOORTOM = "23", "26", "2C", "31", "3C", "2D", "2B"
Q_P44 = ("00 99 23 7F 00 26 3C 81 20 89 23 40 00 26 40 81 20 99 26 77 81 20 89 26 40 00 99 26 3C 00 "
         "2C 46 81 20 89 26 40 00 2C 00 81 20 99 23 7F 00 26 3C 81 20 89 26 40 00 99 26 77 00 89 23 "
         "40 81 20 89 26 40 81 20 99 26 3C 81 20 89 26 40 00 99 23 7F 00 26 3C 00 2C 46 81 20 89 23 "
         "40 00 26 40 00 2C 00 81 20 99 26 3C 81 20 89 26 40")
Q_24 = ("00 99 23 1C 00 26 4E 00 3C 46 81 20 89 26 40 82 40 99 23 1C 00 2C 3C 00 3C 4D 00 89 23 00 "
        "00 3C 00 82 40 99 3C 2D 00 89 3C 00 81 20 89 23 00 00 2C 00 00 3C 00")
PRESS = [(0, 0x64), (60, 0x55), (128, 0x45), (207, 0x36), (300, 0x28), (406, 0x1E)]


def dhit(start, token, velocity, length=160, off_velocity=0x40):
    return note(start, length, DRUMS, token, velocity, off_velocity)


def pre_bar(beats, accents=(), roll=None, last=False, loud=False, toms=False):
    """The pre-set snare figure: every swung eighth, `accents` at 119, a press roll
    from tick `roll` replacing the strokes it covers."""
    span = beats * Q
    ev = []
    kicks = [0] + ([800] if beats >= 3 else []) + ([1440] if beats == 4 else [])
    for t_ in kicks:
        ev += dhit(t_, KICK, 0x7F)
    pedals = [480] + ([1440] if beats == 4 else [])
    if last:
        roll = span - Q
        ev += dhit(span - Q, CRASH, 0x46, Q, 0)
        if span - Q not in kicks:  # 4/4 already kicks on beat 4
            ev += dhit(span - Q, KICK, 0x7F)
        if span - Q not in pedals:
            pedals.append(span - Q)
    for t_ in pedals:
        ev += dhit(t_, PEDAL, 0x46)
    covered = set(range(roll, roll + 440)) if roll is not None else set()
    for b in range(beats):
        for t_ in (b * Q, b * Q + 320):
            if t_ in covered:
                continue
            vel = 0x77 if t_ in accents else 0x3C
            if loud:
                vel = min(0x7F, 0x3A + (t_ * 7) % 0x45) if t_ not in accents else 0x7F
            # a step down into the roll: the low tom on the last beat but one,
            # the floor tom on its swung upbeat
            if toms and t_ in (span - 2 * Q, span - Q - 160):
                low = t_ == span - 2 * Q
                ev += dhit(t_, LOWTOM if low else FLOORTOM, 0x59 if low else 0x5B)
                continue
            ev += dhit(t_, SNARE, vel)
    if roll is not None:
        for offset, vel in PRESS:
            ev += dhit(roll + offset, SNARE, vel, 32)
    return text(ev, span)


def ride_bar(beats, snares=(), drags=(), kicks=(), crashes=(), skips=(1, 3), held=None,
             first=False):
    """The plain figure: ride (note 60) on the beats and the swung skips, the
    feathered bass drum, the hi-hat on 2 (and 4); snare strokes, drags, kick
    accents and crashes over it. `held`: a beat whose ride stroke is left out,
    the stroke before it ringing on."""
    span = beats * Q
    ev = []
    rides = []
    for b in range(beats):
        if b == held or (first and b == 0):
            continue
        rides.append((b * Q, (0x46, 0x4D, 0x47, 0x4E)[b % 4]))
        if b in skips:
            rides.append((b * Q + 320, 0x2D + b % 2))
    accented = {t_ for t_, _ in kicks} | {t_ for t_, v in snares if v >= 0x4E}
    rides.sort()
    for i, (t_, vel) in enumerate(rides):
        end = rides[i + 1][0] if i + 1 < len(rides) else span
        if t_ in accented and vel > 0x40:
            vel = 0x50 + (t_ // 160) % 11
        ev += dhit(t_, RIDE, vel, end - t_, 0)
    accent_beats = {t_ for t_, _ in kicks if t_ % Q == 0}
    for b in range(beats):
        if b * Q not in accent_beats:
            ev += dhit(b * Q, KICK, 0x1C, Q, 0)
    for t_, vel in kicks:
        ev += dhit(t_, KICK, vel, 160, 0)
    for b in ([1, 3] if beats == 4 else [1]):
        ev += dhit(b * Q, PEDAL, 0x3C, Q, 0)
    for t_, vel in snares:
        ev += dhit(t_, SNARE, vel)
    for beat_start in drags:
        ev += dhit(beat_start + 320, SNARE, 0x2A, 60) + dhit(beat_start + 400, SNARE, 0x3A, 60)
    for t_, vel in crashes:
        ev += dhit(t_, CRASH, vel, min(480, span - t_), 0)
    return text(ev, span)


def plain_variations(beats, count, rng):
    """`count` distinct plain bars: the basic figure dressed with snare comping,
    drags into a beat, kick accents under a crash, extra skips and held strokes."""
    span = beats * Q
    spots = [t_ for t_ in range(0, span, 160) if t_ % Q != 0 or t_ > 0]
    out, seen, tries = [], set(), 0
    basics = [ride_bar(beats, snares=[(0, 0x4E)]), ride_bar(beats)]
    if beats == 2:
        basics[0] = Q_24
    for x in basics:
        out.append(x)
        seen.add(x)
    while len(out) < count:
        tries += 1
        assert tries < 5000
        snares = sorted({(rng.choice(spots), rng.randrange(0x20, 0x70))
                         for _ in range(rng.randrange(1, 4))})
        # Two draws on one spot are one stroke, the louder: a drum struck twice at
        # one tick only sounds twice as loud.
        snares = sorted(dict(snares).items())
        drags = []
        if rng.random() < 0.35:
            b = rng.randrange(0, beats - 1)
            drags = [b * Q]
            snares = [s for s in snares if not b * Q + 320 <= s[0] <= (b + 1) * Q] + \
                [((b + 1) * Q, rng.randrange(0x58, 0x66))]
        kicks, crashes = [], []
        if rng.random() < 0.4:
            k = rng.choice([t_ for t_ in spots if t_ % Q in (0, 320)])
            kicks = [(k, rng.randrange(0x51, 0x72))]
            if rng.random() < 0.5:
                crashes = [(k, rng.randrange(0x1E, 0x39))]
        skips = (1, 3) if rng.random() < 0.7 else (0, 1, 2, 3)
        held = rng.randrange(1, beats) if rng.random() < 0.25 else None
        if held is not None:
            snares = [s for s in snares if s[0] != held * Q]
        x = ride_bar(beats, snares, drags, kicks, crashes, skips, held)
        if x not in seen:
            seen.add(x)
            out.append(x)
    return out


def drums(t):
    rng = random.Random(walking.seed("new-orleans-drums"))
    counts = {2: ((2, 8, 2), (4, 21, 3)), 3: ((2, 11, 2), (2, 36, 3)), 4: ((2, 11, 2), (3, 48, 3))}
    for beats in (2, 3, 4):
        meter = "%d4" % beats
        span = beats * Q
        (pf, pm, pl), (f, m, l) = counts[beats]
        eighths = [t_ for b in range(beats) for t_ in (b * Q, b * Q + 320)]
        middles = []
        if beats == 4:
            middles.append(Q_P44)
        while len(middles) < pm:
            accents = sorted(rng.sample(eighths[1:], rng.randrange(1, 3)))
            roll_at = rng.choice([None, None] + [b * Q for b in range(beats - 1)] + [800] * (beats > 2))
            x = pre_bar(beats, accents, roll_at)
            if x not in middles:
                middles.append(x)
        for x in middles[:pf]:
            t.add("grooves", "p" + meter + "first", x, "quoted" if x == Q_P44 else "authored")
        for x in middles:
            t.add("grooves", "p" + meter + "middle", x, "quoted" if x == Q_P44 else "authored")
        t.add("grooves", "p" + meter + "last", pre_bar(beats, (320,), last=True))
        t.add("grooves", "p" + meter + "last", pre_bar(beats, (320, 960), last=True, loud=True,
                                                      toms=True))
        plain = plain_variations(beats, m, rng)
        for i in range(f):
            t.add("grooves", meter + "first",
                  ride_bar(beats, snares=[(320 + 480 * i % span, 0x40 + 4 * i)],
                           kicks=[(0, 0x5A + i)], crashes=[(0, 0x34 + i)], first=True))
        for x in plain:
            t.add("grooves", meter + "middle", x, "quoted" if x == Q_24 else "authored")
        last_up = span - 160
        for i in range(l):
            crash = not (beats == 3 and i > 0)
            t.add("grooves", meter + "last",
                  ride_bar(beats, snares=[(span - Q - 160 * (i + 1), 0x50 + 6 * i)],
                           drags=[span - 2 * Q] if i == 1 else [],
                           kicks=[(last_up, 0x60 + 8 * i)],
                           crashes=[(last_up, 0x33 + i % 2)] if crash else [],
                           skips=(1,) if beats == 4 else ()))


def build():
    t = Table()
    t.spans("rhythms", {"151": 960, "152": 480, "0": 4000, "0n": 1920})
    t.spans("lines", {"151": 800, "152": 640, "0": 3840})
    comping(t)
    bass(t)
    drums(t)
    return t
