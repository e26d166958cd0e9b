"""Walking bass lines: the note choice shared by the swing-feel styles here.

A line is a list of pitches, one per beat, in semitones from C2 (R24 = 0, so
C1 = -12). Rules, in the order a bassist thinks them:
- beat 1 is the root (C1 or C2); a few lines start on another chord tone;
- beat 3 (and beat 2 of a 2-beat line) is a chord tone of the group;
- the beats between connect by scale step, chord tone or a chromatic step into
  the next strong note;
- the last beat leads on: the fifth (a whole step above the root a fourth up),
  the third (a half or whole step below it), the chromatic note between fourth
  and fifth, or a step next to the root itself (for a chord that repeats);
- the range is E0 (-20) to C3 (+12), most notes between C1 and C2; no leap
  wider than a sixth, no note repeated from the previous beat.
Lines come from a library of walking shapes (scale degrees with a direction),
placed from C1 or C2 and realised with the group's own third, fifth, seventh
and scale; a seeded generator orders the picks so that they vary.
"""
import hashlib
import random
from itertools import product

# group -> (chord tones, scale) in semitones over C; the first chord tone is the root.
TONES = {
    "dom7": ([0, 4, 7, 10], [0, 2, 4, 5, 7, 9, 10]),
    "dom7#11": ([0, 4, 7, 10], [0, 2, 4, 6, 7, 9, 10]),
    "dom7alt": ([0, 4, 10], [0, 1, 3, 4, 6, 8, 10]),
    "dom7#5": ([0, 4, 8, 10], [0, 2, 4, 6, 8, 10]),
    "dom13": ([0, 4, 7, 10], [0, 1, 3, 4, 7, 9, 10]),
    "7b9": ([0, 4, 7, 10], [0, 1, 3, 4, 6, 7, 9, 10]),
    "7#9": ([0, 4, 7, 10], [0, 3, 4, 7, 9, 10]),
    "13b9": ([0, 4, 7, 10], [0, 1, 4, 7, 9, 10]),
    "13#9": ([0, 4, 7, 10], [0, 3, 4, 7, 9, 10]),
    "7sus": ([0, 5, 7, 10], [0, 2, 5, 7, 9, 10]),
    "7b9sus": ([0, 5, 7, 10], [0, 1, 5, 7, 10]),
    "7b13sus": ([0, 5, 7, 10], [0, 2, 5, 7, 8, 10]),
    "7susadd3": ([0, 5, 7, 10], [0, 2, 4, 5, 7, 10]),
    "sus": ([0, 5, 7], [0, 2, 5, 7, 9]),
    "maj7": ([0, 4, 7, 11], [0, 2, 4, 5, 7, 9, 11]),
    "maj7#11": ([0, 4, 7, 11], [0, 2, 4, 6, 7, 9, 11]),
    "maj6": ([0, 4, 7, 9], [0, 2, 4, 5, 7, 9, 11]),
    "maj": ([0, 4, 7], [0, 2, 4, 5, 7, 9, 11]),
    "add9": ([0, 4, 7], [0, 2, 4, 7, 9]),
    "2": ([0, 2, 7], [0, 2, 5, 7, 9]),
    "min": ([0, 3, 7], [0, 2, 3, 5, 7, 9, 11]),
    "-": ([0, 3, 7], [0, 2, 3, 5, 7, 9, 10]),
    "-b6": ([0, 3, 7, 8], [0, 2, 3, 5, 7, 8, 10]),
    "min7": ([0, 3, 7, 10], [0, 2, 3, 5, 7, 9, 10]),
    "min6": ([0, 3, 7, 9], [0, 2, 3, 5, 7, 9, 10]),
    "minmaj7": ([0, 3, 7, 11], [0, 2, 3, 5, 7, 9, 11]),
    "-#5": ([0, 3, 8], [0, 2, 3, 5, 8, 10]),
    "h7": ([0, 3, 6, 10], [0, 1, 3, 5, 6, 8, 10]),
    "dim": ([0, 3, 6, 9], [0, 2, 3, 5, 6, 8, 9, 11]),
    "o7": ([0, 3, 6, 9], [0, 2, 3, 5, 6, 8, 9, 11]),
    "fifths": ([0, 7], [0, 7]),
    "5": ([0, 7], [0, 7]),
    "+": ([0, 4, 8], [0, 2, 4, 6, 8, 10]),
    "^7#5": ([0, 4, 8, 11], [0, 2, 4, 6, 8, 9, 11]),
    "root": ([0], [0]),
}
LOW, HIGH = -20, 12


def seed(*parts):
    return int(hashlib.sha256("/".join(parts).encode()).hexdigest()[:12], 16)

# Walking shapes: (degree, direction from the previous note). Degrees: 1 root,
# 2 second, 3 third, 4 fourth, x the chromatic note below the fifth, 5 fifth,
# 6 sixth, 7 seventh, c+ / c- a chromatic step up / down.
SHAPES4 = [
    "1 2+ 3+ 5+", "1 3+ 5+ 6+", "1 3+ 4+ x+", "1 7- 6- 5-", "1 c+ 2+ 3+", "1 3+ 5+ 3-",
    "1 5- 6+ 7+", "1 5+ 3- 2-", "1 3+ 5+ x-", "1 7- 5- 3-", "1 2+ 3+ 4+", "1 5- 3- 5+",
    "1 3+ 2- 7-", "1 7- 6- x-", "1 5+ 6+ 5-", "1 3+ 5+ 7+", "1 2- 7- 5-", "1 6- 5- 3-",
    "1 5+ 7+ 5-", "1 3+ 5+ 2-",
]
SHAPES3 = ["1 3+ 5+", "1 2+ 3+", "1 7- 5-", "1 3+ 4+", "1 5+ 3-", "1 5- 6+", "1 3+ x+",
           "1 7- 6-", "1 5+ 6+", "1 2- 7-", "1 c+ 2+", "1 6- 5-"]
SHAPES2 = ["1 5+", "1 3+", "1 5-", "1 1+", "1 7-", "1 6-", "1 2+", "1 3-"]
OTHER_STARTS4 = ["3 5+ 6+ 5-", "5 3- 2- 1-", "3 2- 1- 7-", "5 6+ 7+ 5-", "3 4+ 5+ 3-",
                 "5 4- 3- 2-", "7 6- 5- 3-"]
OTHER_STARTS3 = ["3 5+ 6+", "5 3- 2-", "3 2- 1-", "5 6+ 7+", "3 4+ 5+", "5 4- 3-", "7 6- 5-"]


def endings(group):
    """Last-beat notes (pitch classes) that lead on, best first: the fifth, the
    third, the chromatic note below the fifth, the steps around the root."""
    chord, _ = TONES[group]
    fifth = next((c for c in chord if c in (6, 7, 8)), None)
    third = next((c for c in chord if c in (3, 4, 5)), None)
    out = [x for x in (fifth, third) if x is not None]
    out += [6 if fifth != 6 else 5, 11, 1, 2, 10]
    return [e for i, e in enumerate(out) if e not in out[:i]]


def degree_pc(group, degree):
    chord, scale = TONES[group]
    third = next((c for c in chord if c in (2, 3, 4, 5)), 4)
    fifth = next((c for c in chord if c in (6, 7, 8)), 7)
    seventh = next((c for c in chord if c in (9, 10, 11)), None)
    def in_scale(options, fallback):
        return next((o for o in options if o in scale), fallback)
    return {
        "1": 0, "2": in_scale([2, 1, 3], 2), "3": third, "4": in_scale([5, 6], 5),
        "x": fifth - 1, "5": fifth, "6": in_scale([9, 8], 9),
        "7": seventh if seventh is not None else in_scale([10, 11, 9], 10),
    }[degree]


def realise(shape, group, start):
    out = []
    for token in shape.split():
        degree, direction = token[0], token[1:] or ""
        if degree == "c":
            out.append(out[-1] + (1 if direction == "+" else -1))
            continue
        pc = degree_pc(group, degree)
        if not out:
            p = start + pc if start % 12 == 0 else start
            out.append(p)
            continue
        prev = out[-1]
        if direction == "+":
            p = prev + 1
            while p % 12 != pc:
                p += 1
        else:
            p = prev - 1
            while p % 12 != pc:
                p -= 1
        out.append(p)
    return out


def usable(line, group, low=LOW, high=HIGH):
    if min(line) < low or max(line) > high:
        return False
    if any(a == b for a, b in zip(line, line[1:])):
        return False
    return all(abs(a - b) <= 9 for a, b in zip(line, line[1:]))


def pick(group, beats, count, key, starts=(-12, 0), others=0, low=LOW, high=HIGH, order=None,
         in_turn=False):
    """`count` distinct lines of a group, between `low` and `high`; `others` of them
    begin on another chord tone (its third, with `low` above C1). With an `order`
    (a salt), the picks are ordered by the line itself rather than by the group, so
    groups that can play the same line (C7 and C13, Cmaj7 and C6/9 over their common
    tones) tend to choose it together, as one bassist would. `in_turn`: the lines are
    ranked by every last note that leads on (`turn_rank`), and those of a rank take
    their last notes in turn."""
    if group == "root":
        return root_lines(beats, count, key)
    if group in ("fifths", "5"):
        return fifth_lines(beats, count, key, starts)
    rng = random.Random(seed(key, group, str(beats)))
    shapes = {2: SHAPES2, 3: SHAPES3, 4: SHAPES4}[beats]
    pool = []
    for start in starts:
        for shape in shapes:
            line = realise(shape, group, start)
            if usable(line, group, low, high) and line not in pool:
                pool.append(line)
    first = pool[0]
    rest = pool[1:]
    shuffle(rest, rng, order, beats)
    variants = []
    ends = endings(group)
    for line in pool:
        if beats >= 3:
            # beat 2 as a chromatic step into beat 3
            for step in (-1, 1):
                alt = [line[0], line[2] + step] + line[2:]
                variants.append(alt)
        for pc in ends[:4]:
            for p in range(line[-2] - 5, line[-2] + 6):
                if p % 12 == pc:
                    variants.append(line[:-1] + [p])
    variants = [v for v in variants if usable(v, group, low, high) and v not in pool]
    shuffle(variants, rng, order, beats)
    rest += [v for i, v in enumerate(variants) if v not in variants[:i]]
    # lines that end on the fifth, the third or the note below the fifth lead a
    # fourth up (the commonest root motion) by a step: they come first, and of them those that lead back to the
    # chord's own root as well (a chord held for another bar), as the fifth and the
    # minor seventh do
    leading = {degree_pc(group, "5"), degree_pc(group, "3"), degree_pc(group, "x")}
    if in_turn:
        rest = alternate_endings(sorted(rest, key=lambda l: turn_rank(group, l[-1])), group)
    else:
        rest.sort(key=lambda l: lead_rank(group, l[-1]) if l[-1] % 12 in leading else 3)
    chosen = [first] + rest
    extra = []
    if beats in (3, 4) and others:
        for shape in OTHER_STARTS4 if beats == 4 else OTHER_STARTS3:
            for start in starts:
                pc = degree_pc(group, shape[0])
                line = realise(shape, group, start - 12 + pc if pc > 4 else start + pc)
                if low > -12 and shape[0] != "3":
                    continue
                if usable(line, group, low, high) and line not in chosen + extra:
                    extra.append(line)
    shuffle(extra, rng, order, beats)
    extra = extra[:others]
    chosen = chosen[: count - len(extra)] + extra
    i = 0
    while len(chosen) < count:  # a small group: vary the last note's octave
        base = chosen[i % len(chosen)]
        alt = base[:-1] + [base[-1] + (12 if base[-1] < -6 else -12)]
        if usable(alt, group, low, high) and alt not in chosen:
            chosen.append(alt)
        i += 1
        assert i < 200, (group, beats, count)
    return chosen


def leads_to(note, root):
    """A half or whole step to the root, or from its fifth above or below."""
    d = (root - note) % 12
    return min(d, 12 - d) in (1, 2) or d in (5, 7)


# The roots a quality's next chord most often has (semitones over its own): a
# fourth up, or itself held; a tonic chord is held, or goes a fourth up, to its
# sixth or a step down.
FOURTH_UP_GROUPS = {"dom7", "dom7#11", "dom7alt", "dom7#5", "dom13", "7b9", "7#9", "13b9", "13#9",
                    "7sus", "7b9sus", "7b13sus", "7susadd3", "min7", "h7"}


def lead_rank(group, last):
    """0 when a last note leads to both roots its quality most often moves to, 1 to
    the first of them, 2 otherwise."""
    if group in FOURTH_UP_GROUPS:
        fourth, own = leads_to(last, 5), leads_to(last, 0)
        return 0 if fourth and own else 1 if fourth else 2
    own = leads_to(last, 0)
    other = any(leads_to(last, r) for r in (5, 9, 10, 11))
    return 0 if own and other else 1 if own else 2


def turn_rank(group, last):
    """As `lead_rank`, over every last note (the seventh of a dominant or minor chord
    leads both a fourth up and home, as its fifth does), and for a tonic: its own
    root and two of its fourth, sixth and third (I-IV, I-vi, I-iii), then one, then
    none."""
    if group in FOURTH_UP_GROUPS:
        return lead_rank(group, last)
    others = sum(leads_to(last, r) for r in (5, 9, 4))
    return (0 if others >= 2 else 1 if others else 2) if leads_to(last, 0) else 3


def alternate_endings(lines, group):
    """Lines in order of `turn_rank`; within a rank they take their last notes in turn
    (the fifth, the seventh, ...), so the alternatives of a key do not all land on
    one note and a move that one of them misses another still leads to."""
    out = []
    for rank in sorted({turn_rank(group, l[-1]) for l in lines}):
        by_end = {}
        for l in lines:
            if turn_rank(group, l[-1]) == rank:
                by_end.setdefault(l[-1] % 12, []).append(l)
        queues = list(by_end.values())
        while any(queues):
            for q in queues:
                if q:
                    out.append(q.pop(0))
    return out


def shuffle(lines, rng, order, beats):
    """Orders lines at random: by the group's generator, or with an `order` salt by a
    hash of the line, which puts a line at the same place for every group."""
    if order is None:
        rng.shuffle(lines)
        return
    lines.sort(key=lambda l: seed(order, str(beats), " ".join(map(str, l))))


def fifth_lines(beats, count, key, starts=(-12, 0)):
    notes = [-12, -5, 0, 7, -17]
    pool = []
    for a in starts:
        for rest in product(notes, repeat=beats - 1):
            line = [a] + list(rest)
            steps = [abs(x - y) for x, y in zip(line, line[1:])]
            if min(line) >= LOW and max(line) <= HIGH and 0 not in steps and max(steps) <= 12:
                pool.append(line)
    rng = random.Random(seed(key, "fifths", str(beats)))
    rest = pool[1:]
    rng.shuffle(rest)
    return ([pool[0]] + rest)[:count]


def root_lines(beats, count, key):
    pool = []
    for a in (-12, 0):
        for rest in product((-12, 0, 12), repeat=beats - 1):
            line = [a] + list(rest)
            if min(line) >= LOW and max(line) <= HIGH and len(set(line)) > 1:
                pool.append(line)
    rng = random.Random(seed(key, "root", str(beats)))
    rest = pool[1:]
    rng.shuffle(rest)
    return ([pool[0]] + rest)[:count]


def raised(line, pc_from, pc_to):
    """The same line with every `pc_from` raised to `pc_to` (F to F#, G to G#)."""
    return [p + (pc_to - pc_from) if p % 12 == pc_from else p for p in line]
