"""The low walking bass of the Guitar Trio (and of Medium Up Swing 2).

A bassist under a guitar walks low: one note per beat, mostly from C1 (R18)
or C2 (R24), runs down into the E0-B0 octave, each note ringing into the next
(the new note struck before the old one lets go). Rules of the lines:

- beat 1 the root in either octave for most lines; in about one line in six
  the third, fifth, the seventh below or a step (a chord tone still);
- chord tones on strong beats, scale and chromatic steps between, the last
  note a half or whole step from a likely next root (`walking.TARGETS`);
- velocities 100 on beats 1 and 3, 112 on 2 and 4 (two-beat lines 100);
- the last lines of a key cut a note to a swung eighth and add a 160-tick skip
  note a step above it (127 in two-beat lines, 120 to 122 in longer ones), at
  most two per line, by the plan in `SKIPS` (which notes, how loud);
- derived keys: the dom7#11 and maj7#11 lines are the dom7 and maj7 lines with
  every F raised to F# (their two-beat lines the same lines in another
  order), the -#5 lines the min lines with every G raised to G#;
- root lines (slash chords) use the bass note in its octaves only, fifths
  lines the root and fifth.
"""

import re

import walking as W
from walking import KeyLines, Register, pcs, steps_up_a_fourth
from ballads import overlap_line
from midi_text import ALWAYS, note_events, silent_note, write
from quoted import TRAD_SET as TRIO_GROUPS

MATERIAL = {
    "7sus": pcs("C D F G A Bb"), "sus": pcs("C D F G Bb"), "dom7": pcs("C C# D E F G A Bb"),
    "dom7alt": pcs("C C# Eb E F# Ab Bb"), "dom13": pcs("C C# Eb E G A Bb"),
    "h7": pcs("C D Eb F F# Ab Bb"), "maj7": pcs("C D E F G A B"), "min": pcs("C D Eb F G"),
    "min7": pcs("C D Eb F G A Bb"), "fifths": pcs("C G"), "dim": pcs("C D Eb F F# A"),
    "+": pcs("C E Ab"), "^7#5": pcs("C D E F# Ab A B"), "root": pcs("C"),
}
CHORD = {
    "7sus": [7, 5, 10], "sus": [7, 5, 10], "dom7": [4, 7, 10], "dom7alt": [4, 10, 8],
    "dom13": [4, 7, 10, 9], "h7": [3, 6, 10], "maj7": [4, 7, 11], "min": [3, 7],
    "min7": [3, 7, 10], "fifths": [7], "dim": [3, 6, 9], "+": [4, 8], "^7#5": [4, 8, 11],
    "root": [],
}
TRIO = Register(low=0x10, high=0x30, material=MATERIAL, chord=CHORD)

# Alternatives per key (codes 2, 3, 4).
COUNTS = {
    "+": (4, 10, 7), "dom13": (7, 24, 21), "fifths": (5, 6, 9), "7sus": (5, 15, 20),
    "^7#5": (7, 17, 15), "dom7": (7, 26, 26), "dom7#11": (7, 26, 26), "dom7alt": (7, 22, 23),
    "h7": (6, 23, 20), "maj7": (7, 26, 26), "maj7#11": (7, 26, 26), "min": (6, 19, 17),
    "-#5": (6, 19, 17), "min7": (6, 24, 26), "dim": (6, 11, 17), "root": (4, 4, 4),
    "sus": (5, 9, 11),
}
# The skip lines closing each key: per (group, beats), for each of the key's last
# lines, the cut beats and the skip note's velocity. A derived group takes its
# parent's (the two-beat ones in reverse order, so the same lines). Counted over
# the table (derived keys twice): two-beat 4 on beat 1 and 6 on beat 2 (127);
# three-beat 9 on beat 1 (121), 9 on beat 2 and 9 on beat 3 (120), 8 on beats 2
# and 3 (121); four-beat on beat 1 8 at 121 and 2 at 120, on beat 2 10 at 120, on
# beat 3 7 at 120 and 2 at 122, on beat 4 6 at 122, on beats 2 and 3 4 at 121, on
# 3 and 4 2 at 122, on 1 and 4 1 at 122. Every key's skip lines are lines Up
# Tempo Swing 2 (which keeps the plain ones) has no place for.
B1, B2 = ((0, 0x7F),), ((1, 0x7F),)
SKIPS = {
    ("sus", 2): [B1], ("dom7", 2): [B1], ("dom13", 2): [B1],
    ("maj7", 2): [B2], ("dom7alt", 2): [B2], ("fifths", 2): [B2], ("+", 2): [B2],
    ("^7#5", 2): [B2],
    ("7sus", 3): [((0, 0x79),)],
    **{(g, 3): [((0, 0x79),), ((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79))]
       for g in ("dom7", "maj7")},
    ("min", 3): [((0, 0x79),), ((1, 0x78),), ((2, 0x78),)],
    ("dom13", 3): [((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79))],
    ("dom7alt", 3): [((0, 0x79),), ((2, 0x78),), ((1, 0x79), (2, 0x79))],
    ("h7", 3): [((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79))],
    ("min7", 3): [((0, 0x79),), ((1, 0x78),), ((1, 0x79), (2, 0x79))],
    ("dom7", 4): [((0, 0x79),), ((1, 0x78),), ((2, 0x78),), ((3, 0x7A),)],
    ("maj7", 4): [((0, 0x79),), ((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79))],
    ("min", 4): [((0, 0x79),), ((1, 0x78),), ((3, 0x7A),)],
    ("7sus", 4): [((0, 0x79),), ((1, 0x78),), ((2, 0x7A),), ((2, 0x7A), (3, 0x7A))],
    ("sus", 4): [((1, 0x78),), ((3, 0x7A),)],
    ("dom13", 4): [((0, 0x78),), ((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79))],
    ("dom7alt", 4): [((0, 0x79),), ((2, 0x78),), ((0, 0x7A), (3, 0x7A))],
    ("h7", 4): [((0, 0x78),), ((2, 0x7A),), ((3, 0x7A),)],
    ("min7", 4): [((1, 0x78),), ((2, 0x78),), ((1, 0x79), (2, 0x79)), ((2, 0x7A), (3, 0x7A))],
}
# Where the lines start. Of the 720 lines of codes 2 to 4 with notes, 369 start
# on C1 (R18), 240 on C2 (R24) and 111 on another tone: the third, the fifth,
# the seventh below, the fourth of a sus chord, once the ninth (a 4min7 line) and
# once C3 (a 4dom13 line). Two-beat lines and the first line of every key start
# on the root. The starts are dealt over the keys so that every key has its share.
TWO_VOICE = ("00 91 R2B 64 83 60 91 R24 70 82 40 81 R2B 00 81 20 91 R2B 64 00 81 R24 00 83 60 "
             "91 R24 70 82 40 81 R2B 00 81 20 81 R24 00")
START_TOTALS = {0x18: 369, 0x24: 240, "other": 111}
ONE_OFF_STARTS = {("min7", 4): 0x1A, ("dom13", 4): 0x30}
DERIVED = {"dom7#11": "dom7", "maj7#11": "maj7", "-#5": "min"}


def other_starts(group):
    """The tones other than the root a line of the group may start on, in turn."""
    tones = CHORD[group]
    third = [0x18 + t for t in tones if t in (3, 4)]
    fifth = [0x18 + t for t in tones if t in (6, 7, 8)]
    seventh = [0x18 + t - 12 for t in tones if t == 10]
    fourth = [0x1D] if group in ("7sus", "sus") else []
    upper = [0x27] if 3 in tones else []
    upper += [0x2B] if 7 in tones and group != "min" else []  # -#5 raises min's G
    return (third + fifth + fourth + seventh + upper) or [0x1F]


def deal(slots, quota):
    """Picks slots (key, index, weight) whose weights add up to `quota`, spread
    evenly over the list."""
    total = sum(w for _, _, w in slots)
    picked, weight, seen = set(), 0, 0
    for slot in slots:
        seen += slot[2]
        if weight + slot[2] <= quota * seen / total + 0.5 and weight + slot[2] <= quota:
            picked.add(slot)
            weight += slot[2]
    for slot in reversed(slots):  # a weight-2 slot left the sum one short
        if weight < quota and slot not in picked and weight + slot[2] <= quota:
            picked.add(slot)
            weight += slot[2]
    assert weight == quota, (weight, quota)
    return picked


def start_plan(fixed):
    """{(group, beats): [start of each line]}; `fixed` gives the lines written out
    in full ({(group, beats, index): start}). Derived groups copy their parent's
    lines, so their parent's slots weigh two."""
    groups = [g for g in COUNTS if g not in DERIVED and g != "root"]
    weight = {g: 2 if g in DERIVED.values() else 1 for g in groups}
    plan, have = {}, {0x18: 0, 0x24: 0, "other": 0}
    free, others = [], []
    for beats in (2, 3, 4):
        for g in groups:
            plan[(g, beats)] = [None] * COUNTS[g][beats - 2]
            for i in range(COUNTS[g][beats - 2]):
                if (g, beats, i) in fixed:
                    s = fixed[(g, beats, i)]
                    plan[(g, beats)][i] = s
                    have[s if s in (0x18, 0x24) else "other"] += weight[g]
                    continue
                free.append((g, beats, i, weight[g]))
                if beats > 2 and i > 0:
                    others.append((g, beats, i, weight[g]))
        for line in ROOT_LINES[beats]:
            have[line[0]] += 1
    key = lambda s: ((s[0], s[1]), s[2], s[3])  # noqa: E731
    chosen = deal([key(s) for s in others], START_TOTALS["other"] - have["other"])
    turn, one_offs = {}, dict(ONE_OFF_STARTS)  # every call deals the same starts
    for (g, beats), i, _ in sorted(chosen, key=lambda s: (s[0][1], list(COUNTS).index(s[0][0]),
                                                          s[1])):
        one_off = one_offs.pop((g, beats), None)
        if one_off is None:
            tones = other_starts(g)
            one_off = tones[turn.get(g, 0) % len(tones)]
            turn[g] = turn.get(g, 0) + 1
        plan[(g, beats)][i] = one_off
    assert not one_offs, one_offs
    rest = [key(s) for s in free if key(s) not in chosen]
    high = deal(rest, START_TOTALS[0x24] - have[0x24])
    for (g, beats), i, _ in rest:
        plan[(g, beats)][i] = 0x24 if ((g, beats), i, weight[g]) in high else 0x18
    return plan


def velocities(beats):
    return [0x64] * 2 if beats == 2 else [0x64, 0x70, 0x64, 0x70][:beats]


def render(pitches, beats, cuts=()):
    """A line of one note per beat; a cut beat (beat, velocity) rings a swung
    eighth and is followed by a skip note a step above it."""
    vel = velocities(beats)
    skips = dict(cuts)
    notes = []
    for b, p in enumerate(pitches):
        if b in skips:
            skip = p + 2 if p + 2 <= 0x30 else p - 1
            notes += [(b * 480, 320, p, vel[b]), (b * 480 + 320, 160, skip, skips[b])]
        else:
            notes.append((b * 480, 480, p, vel[b]))
    return overlap_line(notes, beats * 480)


ROOT_LINES = {
    2: [[0x18, 0x24], [0x24, 0x18], [0x18, 0x18], [0x24, 0x30]],
    3: [[0x18, 0x24, 0x18], [0x18, 0x18, 0x24], [0x24, 0x18, 0x24], [0x24, 0x24, 0x18]],
    4: [[0x18, 0x24, 0x18, 0x24], [0x18, 0x18, 0x24, 0x24], [0x24, 0x18, 0x24, 0x18],
        [0x18, 0x24, 0x24, 0x18]],
}
# C1, B0, A0, G0 stepping down: the first 4maj7 line.
STEP_DOWN = ("00 91 R18 64 83 60 91 R17 70 00 81 R18 00 83 60 91 R15 64 00 81 R17 00 83 60 91 R13 "
             "70 00 81 R15 00 83 60 81 R13 00")
CLIMB = ("00 91 R18 64 83 60 91 R19 70 00 81 R18 00 83 60 91 R1A 64 00 81 R19 00 83 60 91 R1C 70 "
         "00 81 R1A 00 83 60 81 R1C 00")
SKIP_DOWN = ("00 91 R18 64 83 60 91 R22 70 00 81 R18 00 82 40 91 R24 78 00 81 R22 00 81 20 91 R1F "
             "64 00 81 R24 40 83 60 81 R1F 00")


# C1, Bb0, A0, G0: a walk down out of the low octave.
LOW_DOWN = ("00 91 R18 64 83 60 91 R16 70 00 81 R18 00 83 60 91 R15 64 00 81 R16 00 83 60 91 R13 "
            "70 00 81 R15 00 83 60 81 R13 00")

# Up Tempo Swing 2 keeps the plain quarter-note lines of the trio bass (no
# skip notes), fewer per key, and walks the altered dominant its own way.
UP2_COUNTS = {
    "7sus": (5, 14, 14), "sus": (4, 9, 9), "dom7": (6, 20, 18), "dom7#11": (6, 20, 18),
    "dom7alt": (6, 18, 15), "dom13": (6, 18, 15), "h7": (6, 17, 16), "maj7": (6, 21, 19),
    "maj7#11": (6, 21, 19), "min": (6, 14, 12), "min7": (6, 18, 18), "fifths": (4, 6, 9),
    "dim": (6, 10, 16), "+": (3, 9, 7), "-#5": (6, 14, 12), "^7#5": (6, 16, 14),
    "root": (4, 4, 4),
}
UP2_OWN_ALT = 11
# Of the 576 lines of codes 2 to 4 with notes, 15 to 19 in a hundred start off
# the root, mostly on the third, then the fifth. The trio's first lines of each
# key give 82, more on the fifth than on the third, so these keys take in the
# next trio line that starts on the note given: in place of the key's last line
# on the root (None), or of its line on the note given first. They raise the
# qualities that had the fewest (the dominant among them; the minor seventh,
# with the most, keeps its share), so every quality starts 13 to 22 in a hundred
# of its longer lines off the root; the last own altered walk starts on the third.
UP2_TAKE_IN = {
    "4dom7": [(None, 0x2B)], "4dom13": [(None, 0x1F)], "4min": [(None, 0x27)],
    "3h7": [(None, 0x27)], "3min": [(0x1F, 0x27)], "3-#5": [(0x20, 0x27)],
    "4-#5": [(0x20, 0x27)],
}
# 26 lines stand twice, each one more chance in the random choice: a key's first
# walk on the root that steps into the root a fourth up (the way a chord most
# often goes), in place of its last line on the root that does not (so the key's
# share of off-root starts stays), in the keys of the widest choice: the two-beat
# keys of the ii-V-I and the half-diminished chord, the three- and four-beat keys
# of 14 lines or more (the rare minor sharp-five aside).
UP2_COPIES = {
    2: {"dom7", "h7", "maj7", "min7"},
    3: {g for g, n in UP2_COUNTS.items() if n[1] >= 14} - {"-#5"},
    4: {g for g, n in UP2_COUNTS.items() if n[2] >= 14},
}


def is_plain(text):
    """One note per beat, no skip note."""
    return " 78 " not in text and " 79 " not in text and " 7A " not in text and \
        " 7F " not in text


def up_tempo_2_lines(trio_rows):
    by_key = {}
    for key, text in trio_rows:
        by_key.setdefault(key, []).append(text)
    rows = []
    for key, texts in by_key.items():
        code = key[:3] if key.startswith("15") else key[:1]
        group = key[len(code):]
        if code not in ("2", "3", "4") or group == "n":
            rows += [(key, t) for t in texts]
            continue
        count = UP2_COUNTS[group][int(code) - 2]
        plain = [t for t in texts if is_plain(t)]
        if key in ("4maj7", "4maj7#11"):
            chosen = plain[:count - 1] + [TWO_VOICE]
        elif key == "4dom7alt":
            own = own_altered(texts)
            chosen = plain[:count - UP2_OWN_ALT] + own
        else:
            chosen = plain[:count]
        if len(chosen) != count:
            raise ValueError("%s: %d plain lines for %d" % (key, len(chosen), count))
        for out_start, in_start in UP2_TAKE_IN.get(key, []):
            incoming = next(t for t in plain if t not in chosen and start_of(t) == in_start)
            chosen[last_of(chosen, plain, out_start)] = incoming
        if group in UP2_COPIES[int(code)]:
            roots = [t for t in chosen if start_of(t) in (0x18, 0x24) and t not in TRIO_QUOTED]
            first = next((t for t in roots if steps_up_a_fourth(t)), roots[0])
            chosen[last_of(chosen, plain, None, keep=first, spare=steps_up_a_fourth)] = first
        rows += [(key, t) for t in chosen]
    return rows


TRIO_QUOTED = {STEP_DOWN, CLIMB, TWO_VOICE, SKIP_DOWN, LOW_DOWN}


def start_of(text):
    return int(text.split()[2][1:], 16)


def last_of(chosen, plain, start, keep=None, spare=None):
    """The index of the last trio line of `chosen` that starts on `start` (None:
    on the root), never a quoted line nor `keep`; lines `spare` holds true for
    only when no other is left."""
    wanted = (0x18, 0x24) if start is None else (start,)
    found = [i for i, t in enumerate(chosen) if t in plain and t not in TRIO_QUOTED
             and t != keep and start_of(t) in wanted]
    spared = [i for i in found if spare is None or not spare(chosen[i])]
    return max(spared or found)


# The guitar trio's (and so Medium Up Swing 2's) 26 lines that stand twice, in the
# keys where Up Tempo Swing 2 has its own: the key's first root walk that steps
# into the root a fourth up, in place of its last root walk of the same touch and
# first note that does not, so the key's starts and rhythms stay; never one that
# Up Tempo Swing 2 (`kept`, its rows) walks, so its lines stay among these. Where
# no such walk is left for the first, the next one that steps up a fourth.
def with_copies(rows, kept):
    keys = {"%d%s" % (code, g) for code, groups in UP2_COPIES.items() for g in groups}
    texts = {}
    for key, text in rows:
        texts.setdefault(key, []).append(text)
    for key in keys:
        lines = texts[key]
        roots = [t for t in lines if start_of(t) in (0x18, 0x24) and t not in TRIO_QUOTED]
        order = [t for t in roots if steps_up_a_fourth(t)] + \
            [t for t in roots if not steps_up_a_fourth(t)]
        for first in order:
            alike = [i for i, t in enumerate(lines) if t in roots and t != first
                     and (key, t) not in kept and touch(t) == touch(first)
                     and start_of(t) == start_of(first)]
            if alike:
                break
        spared = [i for i in alike if not steps_up_a_fourth(lines[i])]
        lines[max(spared or alike)] = first
    return [(key, texts[key][i]) for key, i in enumerate_keys(rows)]


def enumerate_keys(rows):
    seen = {}
    for key, _ in rows:
        seen[key] = seen.get(key, -1) + 1
        yield key, seen[key]


def touch(text):
    return re.sub(r"R[0-9A-F]{2}", "R", text)


def own_altered(taken):
    """Eleven more altered-dominant walks, none of the trio bass's (`taken`, in
    their order) once both are mended to the bass rule, so they stay the style's
    own in the table."""
    import bass_rule
    qualities = bass_rule.qualities_of("dom7alt", {g: qs.split() for g, qs in TRIO_GROUPS})

    def fitted(text, avoid=()):
        return bass_rule.mend(text, qualities, 1920, avoid)

    done = []
    for text in taken:  # as the tables' mending leaves the trio's lines
        done.append(fitted(text, set(done) | (set(taken) - {text})))
    taken = set(done)
    W.REG.append(TRIO)
    try:
        pool = KeyLines("dom7alt", 4)
        out = [LOW_DOWN]
        while len(out) < UP2_OWN_ALT:
            first = 0x1C if len(out) == UP2_OWN_ALT - 1 else 0x18 if len(out) % 2 else 0x24
            text = fitted(render(pool.next(first=first), 4))
            if text not in taken and text not in out:
                out.append(text)
        return out
    finally:
        W.REG.pop()


def root_lines(beats, count):
    return [render(o, beats) for o in ROOT_LINES[beats][:count]]


def group_lines(group, beats, count, starts):
    if group == "root":
        return root_lines(beats, count)
    W.REG.append(TRIO)
    try:
        pool = KeyLines(group, beats)
        plan = SKIPS.get((group, beats), [])
        lines = []
        for i in range(count):
            pitches = pool.next(first=starts[i])
            cuts = plan[i - (count - len(plan))] if i >= count - len(plan) else ()
            lines.append(render(pitches, beats, cuts))
        return lines
    finally:
        W.REG.pop()


def mended(group, key, lines):
    """A parent of derived keys mended to the bass rule here, before the derived
    lines copy it (make_tables mends every table afterwards, and would mend the
    parent alone), so a derived line is its parent's with the one tone raised."""
    import bass_rule
    groups = {g: qs.split() for g, qs in TRIO_GROUPS}
    qualities = bass_rule.qualities_of(group, groups)
    out = []
    for text in lines:
        out.append(bass_rule.mend(text, qualities, bass_rule.line_length(key, text),
                                  set(out) | (set(lines) - {text})))
    return out


def raise_pc(text, pc):
    """Every note of pitch class `pc` a half step up (written over C)."""
    out = []
    for tok in text.split():
        if tok.startswith("R") and int(tok[1:], 16) % 12 == pc:
            tok = "R%02X" % (int(tok[1:], 16) + 1)
        out.append(tok)
    return " ".join(out)


def trio_lines():
    rows = [("0", "00 91 R18 64 9E 00 81 R18 00")]
    order = ["+", "dom13", "fifths", "7sus", "^7#5", "dom7", "dom7#11", "dom7alt", "h7", "maj7",
             "maj7#11", "min", "-#5", "min7", "n", "dim", "root", "sus"]
    spans = {"1": 480, "151": 800, "152": 640}
    made = {}
    fixed = {("maj7", 4, 0): 0x18, ("maj7", 4, 1): 0x18, ("maj7", 4, 20): 0x2B,
             ("dom7", 3, COUNTS["dom7"][1] - 3): 0x18}
    fixed.update({(g, 4, 2): 0x18 for g in ("dom7", "dom13", "min7", "7sus")})
    plan = start_plan(fixed)
    for code in ("1", "151", "152", "2", "3", "4"):
        for group in order:
            key = code + group
            if group == "n":
                span = spans.get(code, int(code) * 480 if code in "234" else 0)
                rows.append((key, silent_note(span, 2, "24")))
                continue
            if code in spans:
                rows.append((key, write(note_events(0, spans[code], "R24", 0x64, 2), ALWAYS)))
                continue
            beats = int(code)
            count = COUNTS[group][beats - 2]
            if group in ("dom7#11", "maj7#11"):
                base = made[code + group[:-3]]
                lines = list(reversed(base)) if beats == 2 else [raise_pc(t, 5) for t in base]
            elif group == "-#5":
                lines = [raise_pc(t, 7) for t in made[code + "min"]]
            else:
                lines = group_lines(group, beats, count, plan.get((group, beats)))
                if key == "4maj7":
                    lines[0], lines[1], lines[20] = STEP_DOWN, CLIMB, TWO_VOICE
                if key == "3dom7":
                    lines[-3] = SKIP_DOWN
                if key in ("4dom7", "4dom13", "4min7", "47sus"):
                    lines[2] = LOW_DOWN
                if group in DERIVED.values():
                    lines = mended(group, key, lines)
            made[key] = lines
            rows += [(key, t) for t in lines]
    return rows
