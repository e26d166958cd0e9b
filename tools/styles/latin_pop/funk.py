"""Funk: sixteenth-feel funk on a clean electric guitar, two-bar bass phrases.

Harmony (every note an eighth long):
- plain set (B, C and D sections): eighths on the top voicing note m4 at 70,
  the strong ones at 95, with one or two chord stabs (m1 at 105, m2-m4 at 100
  entering 7, 9 and 9 ticks apart, all let go within the eighth) in place of
  single eighths; "1" and the split-beat keys open with the stab;
- "p" set (A sections): eighths on the bottom note m1 at 65, 90 on the chord's
  downbeat, one stab at 100 on the chord's second beat ("p2", "p3"), its
  fourth ("p4") or its downbeat ("p1", "p151", "p152");
- "0" a strum held 3840 ticks; no-chord entries one silent note 0x32.
Bass (velocity 127, eighths in codes 2-4; two-bar keys from two beats up):
- plain set: "A" lines on the downbeat around the root and the semitone below
  (R24 R23 R24); "B" lines open with an eighth rest and climb from the whole
  tone below (R22 R23 R24) on to the major seventh and octave (R2F R30);
- "p" set: leaps between R24 and R30 with R2F between, rests, and a silent
  R30 at velocity 1 where a line ends early; four-beat lines end the A bar on
  the group's fifth and put it on beat 4 of the B bar;
- codes 1, 151, 152 one held root (R18 for "p1" keys), "0" the low root.
Drums: kick on 1 and on the second eighth of beats 1, 2 and 3, open hi-hat on
the second eighth of beats 1 and 3, closed hi-hat on every other eighth,
snare on 2 and 4 with a ghost stroke on the bar's last sixteenth, a crash
through "first" bars and a snare fill in sixteenths at the end of "last" bars.
Every groove but the quoted one carries ghost strokes on the snare (GHOST, on
sixteenths clear of the backbeats), in two forms (GHOSTS: A and B) that the
generator draws between; the quoted 4/4 groove is followed by both forms.
"""
from midi_text import CODES, E, Q, Table, code_ticks, silent, text

GROUPS = ["root", "root5", "rootb5", "root#5"]
FIFTH = {"root": "R30", "root5": "R2B", "rootb5": "R2A", "root#5": "R2C"}


def stab(at, velocity):
    return [(at, E, "m1", velocity), (at + 7, 214, "m2", 0x64), (at + 16, 214, "m3", 0x64),
            (at + 25, 213, "m4", 0x64)]


def comp(code, cells, voice):
    """cells: per eighth a velocity for `voice`, ("S", velocity) for a stab, or None."""
    notes = []
    for i, cell in enumerate(cells):
        if cell is None:
            continue
        if isinstance(cell, tuple):
            notes += stab(i * E, cell[1])
        else:
            notes.append((i * E, E, voice, cell))
    return text(notes, code_ticks(code), 1)


S = ("S", 0x69)
P = ("S", 0x64)
PLAIN = {
    "1": [[S, 0x46]],
    "2": [[0x5F, 0x46, S, 0x46], [S, 0x46, 0x5F, 0x46], [0x46, S, 0x46, 0x5F],
          [S, 0x46, 0x46, S]],
    "3": [[0x5F, 0x46, S, 0x46, 0x5F, 0x46], [S, 0x46, 0x46, 0x5F, S, 0x46]],
    "4": [[0x46, 0x46, S, 0x5F, 0x46, 0x46, 0x5F, 0x46],
          [S, 0x46, 0x5F, 0x46, 0x46, S, 0x5F, 0x46],
          [0x5F, 0x46, 0x46, S, 0x46, 0x46, S, 0x46],
          [S, 0x46, 0x46, 0x5F, S, 0x46, 0x5F, 0x46]],
    "151": [[S, 0x46, 0x5F]],
}
PRE = {
    "1": [P, 0x41],
    "2": [0x5A, 0x41, P, 0x41],
    "3": [0x5A, 0x41, P, 0x41, 0x41, 0x41],
    "4": [0x5A, 0x41, 0x41, 0x5A, 0x41, 0x41, P, 0x41],
    "151": [P, 0x41, 0x41],
}
QUOTED_RHYTHMS = {("4", 0), ("1", 0), ("p4", 0)}


QUOTED_0 = ("00 90 m1 64 06 90 m2 64 06 90 m3 64 08 90 m4 64 9E 00 80 m1 00 00 m2 00 00 m3 00 "
            "00 m4 00")


def rhythms(t):
    for code in CODES:
        figures = PLAIN["151" if code == "152" else code]
        for i, cells in enumerate(figures):
            prov = "quoted" if (code, i) in QUOTED_RHYTHMS else "authored"
            t.add("rhythms", code, comp(code, cells, "m4"), prov)
    t.quoted("rhythms", "0", QUOTED_0)
    for code in CODES + ["0"]:
        prov = "quoted" if code == "0" else "authored"
        t.add("rhythms", code + "n", silent(1920 if code == "0" else code_ticks(code), 1, "32"), prov)
    for code in CODES:
        cells = PRE["151" if code == "152" else code]
        t.add("rhythms", "p" + code, comp(code, cells, "m1"),
              "quoted" if code == "4" else "authored")
    for code in CODES:
        t.add("rhythms", "p" + code + "n", silent(code_ticks(code), 1, "32"))


# Bass figures per eighth: a placeholder, None for a rest, "F" for the silent fill.
# The quoted rows keep their figures; our own take the group's fifth ("5", and
# "5-" an octave lower) where those put the major seventh on a beat or leap from
# the minor seventh, which clash with the guitar over a dominant or a major
# chord: every note is the root, the fifth or the octave, or a half step into
# one of them.
BASS_QUOTED = {
    "4A": ["R24", "R23", "R24", None, "R24", "R24", "R23", "R24"],
    "4B": [None, "R22", "R23", "R24", None, "R24", "R2F", "R30"],
}
BASS_PLAIN = {
    "2A": ["R24", "R23", "R24", None],
    "2B": [None, "R30", "5", "R30"],
    "3A": ["R24", "R23", "R24", None, "R24", "R23"],
    "3B": [None, "5-", "R23", "R24", "5", "R30"],
    "4A": ["R24", "R23", "R24", None, "R24", "R24", "R23", "R24"],
    "4B": [None, "5-", "R23", "R24", None, "R24", "5", "R30"],
}
BASS_PRE = {
    "2A": ["R24", None, "R30", "F"],
    "2B": [None, "R30", None, "R24"],
    "3A": ["R24", None, "R30", "5", "R24", "F"],
    "3B": [None, "R24", None, "R30", "5", "R24"],
    "4A": ["R24", None, "R30", None, "R24", "R24", "R30", "R30"],
    "4B": [None, "R24", "R30", "R2F", "R30", None, "R24", "F"],
}


def bass_velocity(i, cell, quoted):
    """A funk bassist's touch: the beat strong, the off-beat eighths lighter and a
    half-step lead-in lighter still (the quoted figures keep their own)."""
    if quoted:
        return 0x7F
    if cell == "R23":
        return 0x50
    return 0x6E if i % 2 == 0 else 0x5C


def bass(code, cells, quoted=False):
    notes = []
    for i, cell in enumerate(cells):
        if cell == "F":
            notes.append((i * E, code_ticks(code) - i * E, "R30", 0x01))
            break
        if cell:
            notes.append((i * E, E, cell, bass_velocity(i, cell, quoted)))
    return text(notes, code_ticks(code), 2, "24")


def with_fifths(cells, group):
    """The cells with the group's own fifth in place of "5" and "5-"."""
    fifth = int(FIFTH[group][1:], 16)
    names = {"5": "R%02X" % fifth, "5-": "R%02X" % (fifth - 12)}
    return [names.get(c, c) if c else c for c in cells]


def pre_cells(code, letter, group):
    cells = list(BASS_PRE[code + letter])
    if code == "4" and group != "root":
        if letter == "A":
            cells[7] = FIFTH[group]
        else:
            cells[6] = FIFTH[group]
    return cells


def lines(t):
    t.quoted("lines", "0", "00 91 R18 64 9E 00 81 R18 00")
    for prefix in ["", "p"]:
        for code in CODES:
            for group in GROUPS + ["n"]:
                key = prefix + code + group
                if group == "n":
                    t.add("lines", key if code in ("1", "151", "152") else key,
                          silent(code_ticks(code), 2, "24"))
                    continue
                if code in ("1", "151", "152"):
                    note = "R18" if (prefix, code) == ("p", "1") else "R24"
                    t.add("lines", key, text([(0, code_ticks(code), note, 0x7F)], code_ticks(code), 2))
                    continue
                for letter in "AB":
                    quoted = (prefix, code, group) in (("", "4", "root"), ("p", "2", "root"))
                    quoted = quoted and (letter == "A" or prefix == "")
                    if prefix:
                        cells = pre_cells(code, letter, group)
                    elif quoted:
                        cells = BASS_QUOTED[code + letter]
                    else:
                        cells = BASS_PLAIN[code + letter]
                    cells = with_fifths(cells, group)
                    t.add("lines", key + letter, bass(code, cells, quoted),
                          "quoted" if quoted else "authored")


KICK, HAT, OPEN_HAT, SNARE, CRASH = "24", "2A", "2E", "28", "39"

# Per meter, the strokes of each eighth: "K" kick, "O" open hi-hat, "S" snare.
BARS = {
    "24": ["K", "KO", "S", "K"],
    "34": ["K", "KO", "S", "K", "", "KO"],
    "44": ["K", "KO", "S", "K", "", "KO", "S", ""],
    "38": ["K", "O", "S"],
    "58": ["K", "KO", "S", "K", "S"],
    "78": ["K", "KO", "S", "K", "", "KO", "S"],
}


GHOST = 0x30
# Per meter, the ghost strokes' ticks of the two forms.
GHOSTS = {
    "24": ([360, 840], [120, 360]),
    "34": ([360, 840], [120, 840, 1080]),
    "44": ([360, 840, 1080], [120, 840, 1320, 1680]),
    "38": ([360, 600], [120, 360]),
    "58": ([360, 840], [120, 720]),
    "78": ([360, 840, 1080], [120, 840, 1320]),
}


def groove(meter, kind, form=0):
    cells = BARS[meter]
    length = len(cells) * E
    notes = []
    ghost = meter in ("34", "44")
    for i, cell in enumerate(cells):
        at = i * E
        last_eighth = i == len(cells) - 1
        hat_len = 120 if (ghost and last_eighth) else 180
        notes.append((at, 240 if "O" in cell else hat_len, OPEN_HAT if "O" in cell else HAT,
                      0x32 if "O" in cell else 0x28))
        if "K" in cell:
            notes.append((at, 180, KICK, 0x7F))
        if "S" in cell:
            notes.append((at, 240 if last_eighth else 180, SNARE, 0x7C))
    if ghost:
        notes.append((length - 120, 120, SNARE, 0x64))
    if kind == "first":
        notes.append((0, length, CRASH, 0x40))
    notes += [(g, 120, SNARE, GHOST) for g in GHOSTS[meter][form]]
    if kind == "last":
        start = length - (Q if len(cells) >= 4 else E)
        notes = [n for n in notes if not (n[2] == SNARE and n[0] >= start)]
        for j, at in enumerate(range(start, length, 120)):
            notes.append((at, 120, SNARE, 0x79 if j % 2 == 0 else 0x7C))
    return text(notes, length, 10, KICK)


QUOTED_44 = ("00 99 24 7F 00 2A 28 81 34 89 24 00 00 2A 00 3C 99 24 7F 00 2E 32 81 34 89 24 00 3C "
             "89 2E 00 00 99 28 7C 00 2A 28 81 34 89 28 00 00 2A 00 3C 99 24 7F 00 2A 28 81 34 "
             "89 24 00 00 2A 00 3C 99 2A 28 81 34 89 2A 00 3C 99 24 7F 00 2E 32 81 34 89 24 00 "
             "3C 89 2E 00 00 99 28 7C 00 2A 28 81 34 89 2A 00 3C 89 28 00 00 99 2A 28 78 99 28 "
             "64 3C 89 2A 00 3C 89 28 00")


def grooves(t):
    for meter in ["24", "34", "44", "38", "58", "78"]:
        for kind in ["first", "middle", "last"]:
            if meter + kind == "44middle":
                t.quoted("grooves", "44middle", QUOTED_44)
            t.add("grooves", meter + kind, [groove(meter, kind, 0), groove(meter, kind, 1)])


def table(groups):
    t = Table()
    rhythms(t)
    groups.add_groups(t, groups.FOUR_GROUP)
    lines(t)
    grooves(t)
    return t
