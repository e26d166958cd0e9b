"""Walking-bass composer for the swing tables.

Lines are written for a C root (C2 = R24 = note 36) and moved by the
generator. The rules a line keeps, as a bassist walks:

- beat 1 is the root (the slash note for slash chords); one figure per
  ten-line key starts on the third and reaches the root on beat 2;
- the strong beat 3 of a four-beat line is a chord tone (third, fifth or
  seventh, the root's octave last);
- the last note leads into a likely next root, by a half or a whole step from
  above or below, or from its fifth. A line hears one chord and never the next,
  so it ends where it leads to the roots that most often follow its quality
  (`TARGETS`): a minor seventh, dominant or half-diminished chord moves a fourth
  up nearly always (the cycle every standard runs on), and is often held for
  another bar, so its lines lead to the root a fourth up, most of them also to
  their own root; a major or tonic chord is held, or moves a fourth up, to the
  sixth (I-vi) or a step down, so its lines lead to their own root and to one of
  the others at once. The
  alternatives of a key rotate through the sets, so they end in different
  places;
- the notes between move by step where they can (scale or chromatic passing
  tones of the suffix's pitch material), leaps stay within a fifth and no
  note repeats the one before it;
- every note lies between Eb1 (R1B) and C3 (R30).

Figures (the rhythm a line is played in) come from `figures.py`; this module
only chooses pitches. Everything is deterministic: candidates are scored and
ties broken by their notes.
"""

import itertools

C2 = 36
LOW, HIGH = 27, 48

NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
         "Ab": 8, "A": 9, "Bb": 10, "B": 11}


def pcs(text):
    return frozenset(NAMES[n] for n in text.split())


# Pitch material of each suffix (every note of its lines is one of these).
MATERIAL = {
    "root": pcs("C"), "2": pcs("C G"), "5": pcs("C G"), "sus": pcs("C F G"),
    "+": pcs("C E Ab"), "-": pcs("C D Eb G"), "-#5": pcs("C D Eb Ab"),
    "-b6": pcs("C D Eb F G Ab"), "min6": pcs("C D Eb F G A"),
    "min7": pcs("C D Eb F F# G A Bb"), "minmaj7": pcs("C D Eb F G A B"),
    "h7": pcs("C D Eb F F# Ab Bb B"), "o7": pcs("C D Eb F F# A"),
    "maj": pcs("C D E F G A B"), "maj6": pcs("C D E F G A B"), "maj7": pcs("C D E F G A B"),
    "add9": pcs("C D E F G A B"), "maj7#11": pcs("C D E F# G A B"),
    "^7#5": pcs("C D E F# Ab A B"), "dom7": pcs("C C# D E F G A Bb"),
    "dom7#11": pcs("C C# D E F# G A Bb"), "dom7#5": pcs("C C# D E Ab Bb"),
    "dom7alt": pcs("C C# Eb E F# Ab Bb"), "7b9": pcs("C C# E F G Bb B"),
    "7#9": pcs("C Eb E F G Bb B"), "13b9": pcs("C C# E G A Bb"),
    "13#9": pcs("C Eb E G Ab A Bb"), "7sus": pcs("C D F G A Bb"),
    "7susadd3": pcs("C D F G A Bb"), "7b9sus": pcs("C C# F G A Bb"),
    "7b13sus": pcs("C F G Ab A Bb"),
}

# Chord tones other than the root, in order of preference on a strong beat.
CHORD = {
    "root": [], "2": [7], "5": [7], "sus": [7, 5], "+": [4, 8], "-": [3, 7], "-#5": [3, 8],
    "-b6": [3, 7, 8], "min6": [3, 7, 9], "min7": [3, 7, 10], "minmaj7": [3, 7, 11],
    "h7": [3, 6, 10], "o7": [3, 6, 9], "maj": [4, 7], "maj6": [4, 7, 9], "maj7": [4, 7, 11],
    "add9": [4, 7, 2], "maj7#11": [4, 7, 11, 6], "^7#5": [4, 8, 11], "dom7": [4, 7, 10],
    "dom7#11": [4, 7, 10, 6], "dom7#5": [4, 8, 10], "dom7alt": [4, 10, 8], "7b9": [4, 7, 10],
    "7#9": [4, 7, 10], "13b9": [4, 7, 10, 9], "13#9": [4, 7, 10, 9], "7sus": [7, 5, 10],
    "7susadd3": [7, 5, 10], "7b9sus": [7, 5, 10], "7b13sus": [7, 5, 10],
}

# Where the next chord's root is likely to lie, in semitones above this root,
# one per alternative in turn: a fourth up most often.
# Each entry: the roots (semitones above this one) the last note must lead to,
# all at once; a set no note of the material reaches falls back to its first.
MOVES_A_FOURTH = [(5, 0)] * 6
TONIC = [(0, 9, 4), (0, 5, 9), (0, 9), (0, 9, 4), (0, 5), (0, 9)]
# Diminished and other passing chords: the old spread of moves.
OTHER = [(5,), (5,), (0,), (5,), (10,), (5,), (2,), (5,), (7,), (5,), (0,), (5,)]
FOURTH_UP_SUFFIXES = {"min7", "dom7", "dom7#11", "dom7#5", "dom7alt", "7b9", "7#9", "13b9",
                      "13#9", "7sus", "7susadd3", "7b9sus", "7b13sus", "h7"}
TONIC_SUFFIXES = {"root", "2", "5", "sus", "+", "-", "-#5", "-b6", "min6", "minmaj7", "maj",
                  "maj6", "maj7", "add9", "maj7#11", "^7#5"}


def targets_of(suffix):
    if suffix in FOURTH_UP_SUFFIXES:
        return MOVES_A_FOURTH
    if suffix in TONIC_SUFFIXES:
        return TONIC
    return OTHER


TARGETS = OTHER  # the rotation of the tables that choose without a quality


def third_of(suffix):
    tones = chord_of(suffix)
    for t in tones:
        if t in (3, 4):
            return t
    return None


class Register:
    """Where lines of a table lie and which pitch tables they draw on; the
    walking tables use the default, the low-octave trio bass its own."""

    def __init__(self, low=LOW, high=HIGH, material=None, chord=None):
        self.low, self.high = low, high
        self.material = material or MATERIAL
        self.chord = chord or CHORD


REG = [Register()]


def notes_of(suffix):
    r = REG[-1]
    m = r.material[suffix]
    return [n for n in range(r.low, r.high + 1) if n % 12 in m]


def chord_of(suffix):
    return REG[-1].chord[suffix]


def circ(a, b):
    d = (a - b) % 12
    return min(d, 12 - d)


def leads_to(note, target):
    """A half or whole step to the target pitch class, or from its fifth."""
    return circ(note % 12, target) in (1, 2) or (note - target) % 12 in (5, 7)


def approach_notes(suffix, target):
    """Notes of the material that lead to every root of `target` (a pitch class,
    or a tuple of them) and the cost class 1; for a single root, the notes a half
    or whole step from it, half steps first; when the material has none, its
    notes nearest the target."""
    notes = notes_of(suffix)
    if isinstance(target, tuple):
        if len(target) > 1:
            found = [n for n in notes if all(leads_to(n, t) for t in target)]
            if found:
                return found, 1
        target = target[0]
    for dist in (1, 2):
        found = [n for n in notes if circ(n % 12, target) == dist]
        if found:
            return found, dist
    best = min(circ(n % 12, target) for n in notes)
    return [n for n in notes if circ(n % 12, target) == best], best


def step_cost(a, b):
    d = abs(a - b)
    if d == 0:
        return 30
    if d <= 2:
        return 0
    if d <= 5:
        return d - 1
    if d == 6:
        return 9
    if d <= 7:
        return 6
    return 20


def four_beat_candidates(suffix, target, first=C2, second=None, above=False):
    notes = notes_of(suffix)
    tones = chord_of(suffix) or [0]
    ends, dist = approach_notes(suffix, target)
    out = []
    for p2, p3, p4 in itertools.product(notes if second is None else [second], notes, ends):
        if p3 % 12 not in tones and not (p3 % 12 == 0 and p3 != first):
            continue
        if above and (p3 <= p2 or p4 <= p2):
            continue
        line = (first, p2, p3, p4)
        cost = sum(step_cost(a, b) for a, b in zip(line, line[1:]))
        cost += tones.index(p3 % 12) if p3 % 12 in tones else 4
        cost += 2 * (dist - 1)
        if p2 % 12 not in chord_of(suffix) and abs(p2 - first) > 2 and abs(p3 - p2) > 2:
            cost += 3  # a non-chord tone on beat 2 should pass by step
        if (p2 - first) * (p3 - p2) > 0:
            cost -= 1  # a run in one direction reads as a walk
        out.append((cost, line))
    out.sort()
    return out


def three_beat_candidates(suffix, target, first=C2):
    notes = notes_of(suffix)
    ends, dist = approach_notes(suffix, target)
    out = []
    for p2, p3 in itertools.product(notes, ends):
        line = (first, p2, p3)
        cost = sum(step_cost(a, b) for a, b in zip(line, line[1:]))
        if p2 % 12 not in chord_of(suffix):
            cost += 1
        cost += 2 * (dist - 1)
        out.append((cost, line))
    out.sort()
    return out


def two_beat_candidates(suffix, target, first=C2):
    ends, dist = approach_notes(suffix, target)
    out = [(step_cost(first, p2) + 2 * (dist - 1), (first, p2)) for p2 in ends]
    out.sort()
    return out


def choose(candidates, used, spread):
    """The best candidate not used yet, lightly penalised for repeating a
    beat-3 note or an ending the key already has, so lines differ in shape."""
    best = None
    for cost, line in candidates:
        if line in used:
            continue
        penalty = cost + spread.get(("end", line[-1]), 0) * 2
        if len(line) > 2:
            penalty += spread.get(("mid", line[-2]), 0) * 2
        if best is None or penalty < best[0]:
            best = (penalty, line)
    if best is None:
        return None
    line = best[1]
    used.add(line)
    spread[("end", line[-1])] = spread.get(("end", line[-1]), 0) + 1
    if len(line) > 2:
        spread[("mid", line[-2])] = spread.get(("mid", line[-2]), 0) + 1
    return line


def steps_up_a_fourth(text):
    """Whether a written line (text)'s last note lies a half or whole step from the root a
    fourth up, where a chord most often goes."""
    last = int(text.split()[-2][1:], 16)
    return min((5 - last) % 12, (last - 5) % 12) in (1, 2)


class KeyLines:
    """Hands out distinct pitch lines for the figures of one key."""

    def __init__(self, suffix, beats):
        self.suffix = suffix
        self.beats = beats
        self.used = set()
        self.spread = {}
        self.turn = 0

    def reserve(self, line):
        self.used.add(tuple(line))

    def next(self, third_first=False, push_to=None, first=None):
        """A line for the next figure; `push_to` fixes the note pushed onto
        the "and" of 1 (the low third or fourth), the rest climbing from it."""
        rotation = targets_of(self.suffix)
        self.turn += 1
        # When a small material has used up every line that leads where the quality
        # goes, the key's last alternatives lead to the other common roots.
        fallback = [rotation[(self.turn - 1 + a) % len(rotation)] for a in range(len(rotation))]
        for t in fallback + [o for o in OTHER if o not in fallback]:
            if self.beats == 4:
                if push_to is not None:
                    cands = four_beat_candidates(self.suffix, t, second=push_to, above=True)
                elif third_first:
                    third = third_of(self.suffix)
                    cands = four_beat_candidates(self.suffix, t, first=C2 + third, second=C2)
                else:
                    cands = four_beat_candidates(self.suffix, t, first=first or C2)
            elif self.beats == 3:
                cands = three_beat_candidates(self.suffix, t, first=first or C2)
            else:
                cands = two_beat_candidates(self.suffix, t, first=first or C2)
            line = choose(cands, self.used, self.spread)
            if line is not None:
                return list(line)
        raise ValueError("no line left for %s (%d beats)" % (self.suffix, self.beats))
