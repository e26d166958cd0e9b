#!/usr/bin/env python3
"""Writes the four base voicing tables from voice-leading rules.

Deterministic: the same rules always give the same files. Rows that the tables
must hold as given are kept verbatim (provenance "quoted"); every other row is
chosen here (provenance "derived:<rule>").

Rules, for a chord on C, notes C3..B5 (numbers 36..71):
- every required tone of the quality sounds, no tone outside the quality (plain)
  or the quality plus its added tensions (embellished), no tone three times;
- piano (five notes, a few four): the lowest interval is at least a minor third
  below C4 and at least a fourth below G#3, upper intervals at most a fifth, the
  whole voicing within two octaves, no minor ninth between two voices unless
  the chord has a flat nine;
- guitar (four notes): drop-2 and drop-3 forms of close-position chords and
  shell voicings (root, seventh, third, one more tone), within a tenth and a
  half, intervals at most a major sixth;
- the embellished tables prefer voicings that carry an added tension;
- a key's voicings are inversions of one chord in the table's drop form
  (LEAD_FORM: drop 2 for piano and guitar, drop 3 for the embellished guitar):
  the same voices rotated, so every chord tone takes the top once. The harmony
  pass chooses the voicing whose top lies nearest the previous top; when every
  quality offers each of its tones on top in one form, that choice moves every
  voice by a step or so, as a player leads. The spelling (its pitch classes) is
  the best-spaced candidate's; a key that needs more voicings than one family
  has takes the inversions of the next best families (another spelling or
  form), one that needs fewer the inversions whose tops lie most evenly round
  the octave; any place still open is filled for good spacing and spread over
  the register (different bottom and top notes);
- plain piano's dominant sevenths are given rows, not one chord's inversions: its
  minor and major sevenths first take, per given dominant, the voicing a step
  from it in ii-V and in V-I (LEAD_TO_QUOTED), then the inversions;
- the voicings of a key are listed from the lowest bottom note up.
Measure the outcome with tools/voicings/smoothness.py.
"""
import itertools
import os
import sys

NAMES = ["CC", "Db", "DD", "Eb", "EE", "FF", "F#", "GG", "Ab", "AA", "Bb", "BB"]
LOW, HIGH = 36, 71
# Per table, the drop form its inversions share (so one chord's voices lead to
# the next chord's in the same form) and the bottom note an inversion is placed
# nearest when several octaves pass the rules.
LEAD_FORM = {"piano": ("drop2", 50), "embellishedPiano": ("drop2", 50), "guitar": ("drop2", 44),
             "embellishedGuitar": ("drop3", 50)}
FORM_BONUS = 10.0  # a family in the table's own form before any other
TOP_VALUE = 1.5  # and one with more chord tones on top before one with fewer

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "src", "engine", "data", "voicings")

QUOTED = {
    "piano": {
        "7": ["EE3-Bb3-CC4-EE4-GG4", "EE3-Bb3-CC4-EE4-Bb4", "EE3-Bb3-EE4-GG4-CC5",
              "Bb3-EE4-GG4-Bb4-CC5", "Bb3-EE4-GG4-CC5-EE5", "CC4-GG4-Bb4-CC5-EE5",
              "CC4-Bb4-CC5-EE5-GG5"],
        "maj": ["CC3-GG3-CC4-EE4", "CC3-GG3-CC4-EE4-GG4", "EE3-GG3-CC4-EE4-GG4",
                "EE3-CC4-EE4-GG4-CC5", "GG3-CC4-EE4-GG4-CC5", "CC4-EE4-GG4-CC5-EE5"],
        "n": ["EE3-GG3-CC4-EE4-GG4", "GG3-CC4-EE4-GG4-CC5", "CC4-EE4-GG4-CC5-EE5"],
    },
    "embellishedPiano": {
        "maj": ["CC3-GG3-CC4-EE4-GG4", "CC3-GG3-CC4-EE4-AA4", "EE3-GG3-DD4-EE4-GG4",
                "EE3-CC4-EE4-AA4-CC5", "GG3-DD4-EE4-GG4-CC5", "CC4-EE4-GG4-AA4-DD5"],
        "n": ["EE3-GG3-CC4-EE4-GG4", "GG3-CC4-EE4-GG4-CC5", "CC4-EE4-GG4-CC5-EE5"],
    },
    "guitar": {
        "-7": ["Eb3-Bb3-CC4-Eb4", "Eb3-Bb3-CC4-GG4", "GG3-CC4-Eb4-Bb4", "Bb3-Eb4-GG4-CC5",
               "CC4-GG4-Bb4-Eb5"],
        "n": ["EE3-GG3-CC4-EE4", "GG3-CC4-EE4-GG4", "CC4-EE4-GG4-CC5"],
    },
    "embellishedGuitar": {
        "n": ["EE3-GG3-CC4-EE4", "GG3-CC4-EE4-GG4", "CC4-EE4-GG4-CC5"],
    },
}

# Table totals, the largest key of each table and how many four-note piano rows.
TOTALS = {"piano": 239, "embellishedPiano": 312, "guitar": 185, "embellishedGuitar": 217}
FIXED = {"piano": {}, "embellishedPiano": {"-7": 12}, "guitar": {"7alt": 8},
         "embellishedGuitar": {"maj": 11}}
MAXIMUM = {"piano": 7, "embellishedPiano": 12, "guitar": 8, "embellishedGuitar": 11}
FOUR_NOTE = {"piano": {"maj": 1, "5": 3, "+": 2, "o": 2, "sus": 1, "-": 1, "2": 1},
             "embellishedPiano": {"5": 3, "+": 2, "o": 1, "2": 1}}
# Qualities a player meets most get more voicings.
COMMON = ["7", "-7", "^7", "maj", "9", "-9", "^9", "h7", "o7", "7alt", "7b9", "6", "-6",
          "13", "7sus", "9sus", "-", "69", "7#11", "^7#11", "7#9", "-^7", "add9"]


def read_qualities():
    table = {}
    for line in open(os.path.join(DATA, "qualities.tsv"), encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t") + ["", "", ""]
        nums = lambda s: [int(x) for x in s.split()]
        table[fields[0]] = {"required": set(nums(fields[1])), "plain": set(nums(fields[2])),
                            "adds": set(nums(fields[3])), "anyof": set(nums(fields[4]))}
    return table


def name(note):
    return NAMES[note % 12] + str(note // 12)


def text(notes):
    return "-".join(name(n) for n in notes)


def spells(notes, q, embellished):
    pcs = [n % 12 for n in notes]
    allowed = q["plain"] | (q["adds"] if embellished else set())
    if not set(pcs) <= allowed or not q["required"] <= set(pcs):
        return False
    if q["anyof"] and not (set(pcs) & q["anyof"]):
        return False
    return max(pcs.count(p) for p in set(pcs)) <= (3 if len(q["plain"]) <= 2 else 2)


def minor_ninth_ok(notes, q):
    if 1 in q["plain"]:
        return True
    return all(b - a != 13 for a, b in itertools.combinations(notes, 2))


def piano_ok(notes, q, embellished):
    if notes[0] < LOW or notes[-1] > HIGH:
        return False
    gaps = [b - a for a, b in zip(notes, notes[1:])]
    if notes[0] < 48 and gaps[0] < 3:
        return False
    if notes[0] < 44 and gaps[0] < 5:
        return False
    if notes[1] < 46 and gaps[1] < 3:
        return False
    if gaps[0] > 12 or any(g > 7 or g < 1 for g in gaps[1:]):
        return False
    if notes[-1] - notes[0] > 24 or gaps.count(1) > 1 or gaps[-1] == 1:
        return False
    return spells(notes, q, embellished) and minor_ninth_ok(notes, q)


def piano_candidates(q, embellished, size):
    allowed = q["plain"] | (q["adds"] if embellished else set())
    pool = [n for n in range(LOW, HIGH + 1) if n % 12 in allowed]
    for notes in itertools.combinations(pool, size):
        if piano_ok(notes, q, embellished):
            yield notes


def guitar_shape(notes):
    """0 drop-2 or drop-3 (the bottom note an octave up gives a close chord),
    1 shell (root, third or fourth, seventh at the bottom), 2 any other grip."""
    raised = sorted(list(notes[1:]) + [notes[0] + 12])
    if raised[-1] - raised[0] < 12 and len({n % 12 for n in notes}) == 4:
        return 0
    if notes[0] % 12 == 0 and len({n % 12 for n in notes[1:3]} & {3, 4, 5, 10, 11}) == 2:
        return 1
    return 2


def guitar_ok(notes, q, embellished):
    if notes[0] < LOW or notes[-1] > HIGH:
        return False
    gaps = [b - a for a, b in zip(notes, notes[1:])]
    if notes[-1] - notes[0] > 19 or any(g < 2 or g > 9 for g in gaps):
        return False
    if (notes[0] < 45 and gaps[0] < 5) or (notes[1] < 46 and gaps[1] < 3):
        return False
    return spells(notes, q, embellished) and minor_ninth_ok(notes, q)


def guitar_candidates(q, embellished):
    allowed = q["plain"] | (q["adds"] if embellished else set())
    pool = [n for n in range(LOW, HIGH + 1) if n % 12 in allowed]
    for notes in itertools.combinations(pool, 4):
        if guitar_ok(notes, q, embellished):
            yield notes


def score(notes, q, embellished):
    pcs = [n % 12 for n in notes]
    gaps = [b - a for a, b in zip(notes, notes[1:])]
    s = 0.0
    s -= sum(abs(g - 4) for g in gaps[1:]) * 0.6   # even spacing in the hands
    s -= abs(gaps[0] - 6) * 0.3
    s += len(set(pcs)) * 2                          # more colour, fewer doublings
    guides = [n for n in notes if n % 12 in q["required"]]
    if guides and min(guides) < 60:
        s += 1.5                                    # guide tones in the middle
    if embellished and set(pcs) & q["adds"]:
        s += 4
    if len(notes) == 4:
        s += (2 - guitar_shape(notes)) * 2.5           # drop-2/3 grips, then shells
    if pcs[-1] in (0, 7) and len(q["plain"]) > 3:
        s -= 0.5                                    # a colour tone on top sings more
    return s


def pick(cands, count, q, embellished):
    ranked = sorted(cands, key=lambda v: (-score(v, q, embellished), v))
    chosen = []
    while ranked and len(chosen) < count:
        def value(v):
            if not chosen:
                return score(v, q, embellished)
            spread = min(abs(v[-1] - c[-1]) + abs(v[0] - c[0]) * 0.5 for c in chosen)
            return score(v, q, embellished) + min(spread, 6) * 1.5
        best = max(ranked, key=lambda v: (value(v), [-n for n in v]))
        chosen.append(best)
        ranked.remove(best)
    return chosen


# Drop forms of a close chord (voices counted from the top, 1 the top): which
# voices go down an octave. Close position, drop 2, drop 3, drop 2 and 4.
DROPS = {"close": (), "drop2": (2,), "drop3": (3,), "drop24": (2, 4)}


def close_chord(pcs, bottom_pc):
    """The chord's pitch classes stacked upwards within an octave from `bottom_pc`
    (a doubled tone an octave up), as notes over C0."""
    order = sorted(pcs, key=lambda p: ((p - bottom_pc) % 12, p))
    notes, last = [], None
    for p in order:
        n = bottom_pc + (p - bottom_pc) % 12
        while last is not None and n <= last:
            n += 12
        notes.append(n)
        last = n
    return notes


def dropped(notes, drop):
    out = list(notes)
    for voice in drop:
        if voice <= len(out):
            out[-voice] -= 12
    return sorted(out)


def placed(notes, fits, middle):
    """The voicing moved by octaves to the placement whose bottom lies nearest
    `middle` and that passes `fits`, or None."""
    shifts = sorted(range(-60, 61, 12), key=lambda k: abs(notes[0] + k - middle))
    for k in shifts:
        moved = tuple(n + k for n in notes)
        if fits(moved):
            return moved
    return None


def inversions(pcs, drop, fits, middle):
    """Every inversion of one chord in one drop form that the rules allow: the
    same voices rotated, so each chord tone takes the top once."""
    out = []
    for bottom in sorted(set(pcs)):
        v = placed(dropped(close_chord(pcs, bottom), drop), fits, middle)
        if v and v not in out:
            out.append(v)
    return out


def families(cands, fits, q, embellished, form):
    """Inversion families: (value, voicings) per spelling (the pitch classes of a
    candidate) and drop form, the best first. A family is worth the spelling's
    best score, TOP_VALUE per distinct top it offers and FORM_BONUS when it is in
    the table's form `form` (drop form, middle)."""
    spellings = {}
    for v in cands:
        key = tuple(sorted(n % 12 for n in v))
        spellings[key] = max(spellings.get(key, -1e9), score(v, q, embellished))
    found = []
    for pcs, best in spellings.items():
        for name, drop in DROPS.items():
            members = inversions(list(pcs), drop, fits, form[1])
            if len(members) >= 2:
                tops = len({m[-1] % 12 for m in members})
                bonus = FORM_BONUS if name == form[0] else 0.0
                found.append((best + tops * TOP_VALUE + bonus, name, pcs, members))
    found.sort(key=lambda f: (-f[0], f[1], f[2]))
    return found


def spread_tops(voicings, count):
    """`count` of the voicings whose tops lie as evenly round the octave as can be."""
    chosen = [voicings[0]]
    while len(chosen) < count:
        def gap(v):
            return min(min((v[-1] - c[-1]) % 12, (c[-1] - v[-1]) % 12) for c in chosen)
        rest = [v for v in voicings if v not in chosen]
        chosen.append(max(rest, key=lambda v: (gap(v), [-n for n in v])))
    return chosen


def pick_led(cands, count, q, embellished, fits, form):
    """Voicings the nearest-top choice can lead through: the inversions of the best
    family (each chord tone on top), then of the next families, then the rule
    picks of `pick` for any place left."""
    if count <= 0:
        return []
    chosen = []
    for _, _, _, members in families(cands, fits, q, embellished, form):
        fresh = [m for m in members if m not in chosen]
        if not fresh:
            continue
        room = count - len(chosen)
        chosen += fresh if len(fresh) <= room else spread_tops(fresh, room)
        if len(chosen) >= count:
            break
    if len(chosen) < count:
        chosen += [v for v in pick([c for c in cands if c not in chosen], count - len(chosen), q,
                                   embellished)]
    return chosen[:count]


# Plain piano plays its dominant seventh chords in the given rows (QUOTED), which are
# not one chord's inversions. So that the nearest-top choice can lead into and out
# of them, the minor sevenths take the voicings a step from each given dominant a
# fourth up (ii-V) and the major sevenths those a step from each given dominant a
# fifth up (V-I): per given voicing, the candidate whose voices, lowest to highest,
# move least (at most LEAD_STEP semitones each), in either octave of the move.
LEAD_TO_QUOTED = {"piano": {"-7": ("7", 5), "^7": ("7", 7)}}
LEAD_STEP = 2


def note_of(name_text):
    return NAMES.index(name_text[:2]) + 12 * int(name_text[2:])


def led_by_quoted(cands, quoted, shift, count, q, embellished):
    """Up to `count` candidates, each the one a voice step from a given voicing
    moved by `shift` semitones (or an octave lower)."""
    chosen = []
    for given in quoted:
        notes = [note_of(n) for n in given.split("-")]
        best = None
        for c in cands:
            if len(c) != len(notes) or c in chosen:
                continue
            for move in (shift, shift - 12):
                motion = max(abs(a - (b + move)) for a, b in zip(c, notes))
                value = (motion, abs(c[-1] - (notes[-1] + move)), -score(c, q, embellished), c)
                if motion <= LEAD_STEP and (best is None or value < best):
                    best = value
        if best is not None:
            chosen.append(best[-1])
        if len(chosen) >= count:
            break
    return chosen


def counts_for(table, keys):
    total, fixed, maximum = TOTALS[table], dict(FIXED[table]), MAXIMUM[table]
    for k, rows in QUOTED.get(table, {}).items():
        fixed[k] = len(rows)
    counts = {}
    for k in keys:
        counts[k] = fixed.get(k, 5 if k in COMMON else 3)
    order = [k for k in COMMON if k in keys] + sorted(k for k in keys if k not in COMMON)
    i = 0
    while sum(counts.values()) != total:
        k = order[i % len(order)]
        i += 1
        if k in fixed:
            continue
        if sum(counts.values()) < total and counts[k] < maximum:
            counts[k] += 1
        elif sum(counts.values()) > total and counts[k] > 2:
            counts[k] -= 1
    return counts


def build(table, qualities):
    embellished = table.startswith("embellished")
    guitar = table.endswith("uitar")
    counts = counts_for(table, list(qualities))
    rows = []
    for key in sorted(qualities):
        q = qualities[key]
        if key in QUOTED.get(table, {}):
            rows += [(key, "quoted", v) for v in QUOTED[table][key]]
            continue
        n = counts[key]
        if guitar:
            fits = lambda v: guitar_ok(v, q, embellished)  # noqa: E731
            chosen = pick_led(list(guitar_candidates(q, embellished)), n, q, embellished, fits,
                              LEAD_FORM[table])
            rule = "drop2-drop3-inversions"
        else:
            fits = lambda v: piano_ok(v, q, embellished)  # noqa: E731
            four = FOUR_NOTE.get(table, {}).get(key, 0)
            chosen = pick_led(list(piano_candidates(q, embellished, 4)), four, q, embellished, fits,
                              LEAD_FORM[table])
            five = list(piano_candidates(q, embellished, 5))
            lead = LEAD_TO_QUOTED.get(table, {}).get(key)
            led = led_by_quoted(five, QUOTED[table][lead[0]], lead[1], n - four, q,
                                embellished) if lead else []
            chosen += led + pick_led([c for c in five if c not in led], n - four - len(led), q,
                                     embellished, fits, LEAD_FORM[table])
            rule = "two-hand-inversions"
        if len(chosen) != n:
            sys.exit(f"{table} {key}: only {len(chosen)} of {n} voicings")
        chosen.sort(key=lambda v: (v[0], v[-1], v))
        rows += [(key, "derived:" + rule, text(v)) for v in chosen]
    return rows


def main():
    qualities = read_qualities()
    for table in TOTALS:
        rows = build(table, qualities)
        with open(os.path.join(DATA, table + ".tsv"), "w", encoding="utf-8") as out:
            out.write("# Written by tools/voicings/make_voicings.py; key, provenance, voicing.\n")
            for row in rows:
                out.write("\t".join(row) + "\n")
        print(table, len(rows), file=sys.stderr)


if __name__ == "__main__":
    main()
