"""The rule every bass line keeps over the chords it is played over.

A line of a bass table is written over C for a group of chord qualities and
played over each of them. Each of its notes must be, over every quality of the
group:
- a chord tone,
- a tension the quality allows, or
- a chromatic or scale approach to a chord tone on the next beat: a half step,
  or a whole step from a note of the quality's scale, into the note that sounds
  on the beat after the note's own, when that one is a tone or tension of the
  chord (the Part's own lines walk C C# D E over a dominant: a chromatic step
  into the ninth, which passes on into the third).
A note whose next beat lies past the line sounds into the next chord, which the
line does not see; the last note and a note that steps into it (an enclosure or
a double approach) pass as its approach. Where the line lands is measured by
bass_report.py, not here.

The composers of the tables (tools/styles/*/) and the audit
(tools/styles/bass_audit.py) use this one rule.
"""

import re

import pattern_text

Q = 480  # ticks per beat of the pattern texts

# Chord tones of each generic quality, semitones over the root.
TONES = {
    "maj": {0, 4, 7}, "5": {0, 7}, "2": {0, 2, 7}, "add9": {0, 2, 4, 7}, "sus": {0, 5, 7},
    "-": {0, 3, 7}, "^7": {0, 4, 7, 11}, "-7": {0, 3, 7, 10}, "7": {0, 4, 7, 10},
    "7sus": {0, 5, 7, 10}, "^9": {0, 2, 4, 7, 11}, "^13": {0, 2, 4, 7, 9, 11}, "6": {0, 4, 7, 9},
    "69": {0, 2, 4, 7, 9}, "^7#11": {0, 4, 6, 7, 11}, "^9#11": {0, 2, 4, 6, 7, 11},
    "-6": {0, 3, 7, 9}, "-69": {0, 2, 3, 7, 9}, "-b6": {0, 3, 7, 8}, "-^7": {0, 3, 7, 11},
    "-^9": {0, 2, 3, 7, 11}, "-9": {0, 2, 3, 7, 10}, "-11": {0, 2, 3, 5, 7, 10},
    "9": {0, 2, 4, 7, 10}, "7#11": {0, 4, 6, 7, 10}, "9#11": {0, 2, 4, 6, 7, 10},
    "13": {0, 2, 4, 7, 9, 10}, "13#11": {0, 2, 4, 6, 7, 9, 10}, "13b9": {0, 1, 4, 7, 9, 10},
    "13#9": {0, 3, 4, 7, 9, 10}, "7b9sus": {0, 1, 5, 7, 10}, "7susadd3": {0, 4, 5, 7, 10},
    "9sus": {0, 2, 5, 7, 10}, "13sus": {0, 2, 5, 7, 9, 10}, "7b13sus": {0, 5, 7, 8, 10},
    "7b9b13": {0, 1, 4, 7, 8, 10}, "7b9": {0, 1, 4, 7, 10}, "7#9": {0, 3, 4, 7, 10},
    "7#9#11": {0, 3, 4, 6, 7, 10}, "7b9#11": {0, 1, 4, 6, 7, 10}, "7b9#9": {0, 1, 3, 4, 7, 10},
    "+": {0, 4, 8}, "^7#5": {0, 4, 8, 11}, "7#5": {0, 4, 8, 10}, "9#5": {0, 2, 4, 8, 10},
    "7#9#5": {0, 3, 4, 8, 10}, "7b9#5": {0, 1, 4, 8, 10}, "7b9b5": {0, 1, 4, 6, 10},
    "-#5": {0, 3, 8}, "o": {0, 3, 6}, "o7": {0, 3, 6, 9}, "h7": {0, 3, 6, 10},
    "h9": {0, 2, 3, 6, 10}, "7alt": {0, 4, 10},
}

# The tensions a player takes over each quality (beyond its tones):
# - a major chord: the ninth and sixth, and as a tonic the major seventh;
#   Lydian chords add the sharp eleventh;
# - a minor chord: the ninth and eleventh; Dorian (minor seventh) the sixth too,
#   melodic minor (minor sixth, minor-major) the major seventh or sixth;
# - a dominant: the ninth and thirteenth; with the sharp eleventh, Lydian
#   dominant; an altered dominant (a flat or sharp ninth or fifth) takes the
#   altered scale's b9, #9, #11 and b13, and the thirteenth where its fifth is
#   natural and it has a flat or sharp ninth (the half-whole scale);
# - a suspended chord: the ninth and thirteenth; the flat-nine form takes the
#   scale most played over it (the second mode of melodic minor: its minor third
#   and natural thirteenth), the flat-thirteen form its flat nine and ninth;
# - a diminished chord: a whole step over each chord tone (9, 11, b13, maj7);
#   a half-diminished one the ninth, eleventh and flat thirteenth;
# - an augmented chord: the whole-tone scale's ninth and sharp eleventh (the
#   augmented major seventh: Lydian augmented, with the sixth; a dominant with a
#   sharp fifth: whole-tone or altered, so either ninth).
_MAJOR = {2, 9, 11}
_ALTERED = {1, 3, 6, 8}
TENSIONS = {
    "maj": _MAJOR, "add9": _MAJOR, "6": _MAJOR, "69": _MAJOR, "^7": {2, 9}, "^9": {9},
    "^13": set(), "^7#11": {2, 9}, "^9#11": {9}, "5": {2, 5, 10}, "2": {4, 9}, "sus": {2, 9, 10},
    "-": {2, 5, 10}, "-7": {2, 5, 9}, "-9": {5, 9}, "-11": {9}, "-6": {2, 5, 11},
    "-69": {5, 11}, "-b6": {2, 5}, "-^7": {2, 5, 9}, "-^9": {5, 9},
    "7": {2, 9}, "9": {9}, "13": set(), "7#11": {2, 9}, "9#11": {9}, "13#11": set(),
    "13b9": {3, 6}, "13#9": {1, 6},
    "7sus": {2, 9}, "9sus": {9}, "13sus": set(), "7susadd3": {2, 9}, "7b9sus": {3, 9},
    "7b13sus": {1, 2},
    "7b9": {3, 6, 8, 9}, "7#9": {1, 6, 8, 9}, "7b9#9": {6, 8, 9}, "7b9#11": {3, 8, 9},
    "7#9#11": {1, 8, 9}, "7b9b13": {3, 6}, "7#5": {1, 2, 3, 6}, "9#5": {6}, "7#9#5": {1, 6},
    "7b9#5": {3, 6}, "7b9b5": {3, 8}, "7alt": _ALTERED,
    "+": {2, 6}, "^7#5": {2, 6, 9}, "-#5": {2, 5},
    "o": {2, 5, 8, 9, 11}, "o7": {2, 5, 8, 11}, "h7": {2, 5, 8}, "h9": {5, 8},
}

# The rest of each quality's scale: notes a line may pass through by step but not
# hold (the major and dominant fourth, the minor sixth, ...).
AVOID = {q: {5} if 4 in t and not {5, 6} & t else set() for q, t in TONES.items()}


def allowed(quality):
    """Chord tones and allowed tensions of a quality."""
    return TONES[quality] | TENSIONS[quality]


def scale(quality):
    return allowed(quality) | AVOID[quality]


def qualities_of(group, groups):
    """The qualities a group's lines are played over: those it lists, and its own
    name when that is a quality no group lists (the engine's group lookup falls
    back to the quality itself)."""
    listed = [q for q in groups.get(group, []) if q in TONES]
    named_elsewhere = any(group in qs for qs in groups.values())
    if group in TONES and not named_elsewhere and group not in listed:
        listed.append(group)
    return listed


def broken(notes, qualities, length):
    """The indexes of the notes of a line that break the rule.

    notes: [(tick, pitch)] in order of their start; qualities: the group's;
    length: the ticks the line lasts (its chord's beats).
    """
    if not qualities:
        return []
    ok = set.intersection(*(allowed(q) for q in qualities))
    in_scale = set.intersection(*(scale(q) for q in qualities))
    out = []
    last = len(notes) - 1
    for i, (tick, pitch) in enumerate(notes):
        if pitch % 12 in ok:
            continue
        beat = (tick // Q + 1) * Q
        target = next((p for t, p in notes[i + 1:] if t >= beat), None)
        if beat >= length or target is None:
            # Sounds into the next chord: the last note, or a step into it.
            if i == last or abs(notes[last][1] - pitch) in (1, 2):
                continue
            out.append(i)
            continue
        step = abs(target - pitch)
        if target % 12 in ok and (step == 1 or (step == 2 and pitch % 12 in in_scale)):
            continue
        out.append(i)
    return out


# ---------------------------------------------------------------------------
# Mending the lines a composer wrote.

_STATUS = re.compile("[89A-Fa-f][0-9A-Fa-f]")


def _slots(tokens):
    """Per sounding bass note: [tick, index of its note-on's "Rxx" token, index of
    the token of the note-off (or velocity-0 note-on) that ends it, or None]."""
    i, now, status, out, open_notes = 0, 0, 0, [], {}
    while i < len(tokens):
        delta = 0
        while True:
            b = int(tokens[i], 16)
            i += 1
            delta = (delta << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        now += delta
        if _STATUS.fullmatch(tokens[i]):
            status = int(tokens[i], 16)
            i += 1
        if status == 0xFF:
            i += 2 + int(tokens[i + 1], 16)
            continue
        size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        data = tokens[i:i + size]
        if size == 2 and data[0].startswith("R"):
            on = status & 0xF0 == 0x90 and int(data[1], 16) > 0
            if on and int(data[1], 16) > 1:
                slot = [now, i, None]
                out.append(slot)
                open_notes.setdefault(data[0], []).append(slot)
            elif not on and open_notes.get(data[0]):
                open_notes[data[0]].pop(0)[2] = i
        i += size
    return out


def group_of(key, groups):
    """The group a line key names after its prefix and code: the group or the
    quality it spells (less a two-bar variant letter), else the longest group
    name it begins with."""
    body = re.sub(r"^p?(151|152|1|2|3|4|5|6|7)", "", key)
    for bare in (body, re.sub(r"[AB]$", "", body)):
        if bare in groups or bare in TONES:
            return bare
    best = None
    for name in groups:
        if body.startswith(name) and (best is None or len(name) > len(best)):
            best = name
    return best


def beats_of(key):
    """Beats of the chord a line key's code stands for (151/152: one and a half)."""
    code = re.match(r"p?(15[12]?|\d)", key)
    if not code:
        return 0
    return 1.5 if code.group(1).startswith("15") else int(code.group(1))


def line_length(key, text):
    return max(pattern_text.ticks(text), int(beats_of(key) * Q))


def notes_of(text):
    """[(tick, semitones over C2)] of the sounding bass notes of a text (R24 = 0;
    velocity 1 is a silent time filler)."""
    tokens = text.split()
    return [(t, int(tokens[on][1:], 16) - 0x24) for t, on, _ in _slots(tokens)]


def _options(ticks, pitches, i, qualities, length, low, high):
    """Pitches for note i that keep every note up to it, nearest first (within the
    line's range where one does, a chord tone before a tension); a first note
    that is not the root stays off the root (how many lines start elsewhere is
    part of a style's definition)."""
    tones = set.intersection(*(TONES[q] for q in qualities))
    out = []
    for widen in (0, 2, 5):
        found = []
        for p in range(low - widen, high + widen + 1):
            if p in out or p == pitches[i] or (i > 0 and p == pitches[i - 1]) or \
                    (i + 1 < len(pitches) and p == pitches[i + 1]):
                continue
            if i == 0 and (p % 12 == 0) != (pitches[0] % 12 == 0):
                continue
            trial = pitches[:i] + [p] + pitches[i + 1:]
            if any(j <= i for j in broken(list(zip(ticks, trial)), qualities, length)):
                continue
            found.append((abs(p - pitches[i]) + (0 if p % 12 in tones else 1), p))
        out += [p for _, p in sorted(found)]
    return out


def _mended(ticks, pitches, qualities, length, low, high, first_choice=0):
    pitches = list(pitches)
    choice = first_choice
    for _ in range(2 * len(pitches)):
        bad = broken(list(zip(ticks, pitches)), qualities, length)
        if not bad:
            return pitches
        options = _options(ticks, pitches, bad[0], qualities, length, low, high)
        if len(options) <= choice:
            return None
        pitches[bad[0]] = options[choice]
        choice = 0
    return None


def mend(text, qualities, length, avoid=()):
    """The line with every note that breaks the rule moved to the nearest pitch
    that keeps it (within the line's own range where one does), rhythm and
    velocities kept, and unlike the texts in `avoid` (the key's other
    alternatives)."""
    tokens = text.split()
    slots = _slots(tokens)
    pitches = [int(tokens[on][1:], 16) - 0x24 for _, on, _ in slots]
    ticks = [t for t, _, _ in slots]
    if not broken(list(zip(ticks, pitches)), qualities, length):
        return text
    low, high = min(pitches), max(pitches)
    for first_choice in range(12):
        mended = _mended(ticks, pitches, qualities, length, low, high, first_choice)
        if mended is None:
            break
        out = list(tokens)
        for (t, on, off), p in zip(slots, mended):
            name = "R%02X" % (p + 0x24)
            out[on] = name
            if off is not None:
                out[off] = name
        result = " ".join(out)
        if result not in avoid:
            return result
    raise ValueError("no pitch mends %s over %s" % (text, qualities))


def mend_rows(rows):
    """Rows (table, key, provenance, text) with our bass lines mended to the rule;
    the quoted ones stay verbatim."""
    groups = {key: text.split() for table, key, _, text in rows if table == "groups"}
    texts = {}
    for table, key, _, text in rows:
        if table == "lines":
            texts.setdefault(key, []).append(text)
    out, done = [], {}
    for table, key, prov, text in rows:
        if table == "lines" and prov != "quoted":
            group = group_of(key, groups)
            qualities = qualities_of(group, groups) if group else []
            if qualities:
                others = set(done.get(key, [])) | (set(texts[key]) - {text})
                text = mend(text, qualities, line_length(key, text), others)
        if table == "lines":
            done.setdefault(key, []).append(text)
        out.append((table, key, prov, text))
    return out
