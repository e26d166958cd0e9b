#!/usr/bin/env python3
"""Writes the stand-in pattern tables of every style (provenance "fixture").

Each style gets, for every key its generator rules can ask for, a few musical
alternatives built from the rules below, so that every style plays. The style
tables proper replace these rows later; the table checker reports every style
that still plays fixtures. Deterministic: same input, same files.

Rules:
- comping: a rhythm per style family (swing: Charleston, anticipations and
  two-and-four hits; ballads: sustained chords; Latin: syncopated montuno and
  bossa figures; even and pop styles: eighth-note strums and stabs), written
  against the part's own time origin (480 ticks minus its pickup); a no-chord
  entry is silence of the chord's length;
- bass: chord tones of the line's quality group (root, third, fifth, sixth or
  seventh) walked in quarters (swing), two-feel in half notes (heads), or the
  family's figure (bossa, tumbao, eighth-note pulse, boogie), written for C;
- drums: one bar per meter and position, from the family's beat cells (ride
  and hi-hat, kick and snare or clave), a crash on the first bar of a section,
  a fill on its last.
"""
import json
import os

from pattern_text import vlq_tokens

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "src", "styles", "data")
Q = 480
HEADER = "# Written by tools/styles/make_fixture_tables.py; table, key, provenance, text.\n"
CODES = ["0", "1", "2", "3", "4", "151", "152"]

# The bass quality groups shared by several styles, as the styles give them.
SWING_SET = {
    "7b9": ["7b9b13"], "7sus": ["9sus", "13sus"], "dom7": ["7", "9", "13"],
    "dom7#11": ["7#11", "9#11", "13#11"], "dom7#5": ["7#5", "9#5"],
    "dom7alt": ["7#9#5", "7#9#11", "7b9#11", "7b9#9", "7alt"], "h7": ["h9"],
    "maj6": ["6", "69"], "maj7": ["^7", "^9", "^13"], "maj7#11": ["^7#11", "^9#11"],
    "min6": ["-6", "-69"], "min7": ["-7", "-9", "-11"], "minmaj7": ["-^7", "-^9"], "o7": ["o"],
}
TRAD_SET = {
    "7sus": ["9sus", "13sus"], "sus": ["sus", "7b13sus", "7b9sus", "7susadd3"],
    "dom7": ["7", "9", "13"], "dom7#11": ["7#11", "9#11", "13#11"],
    "dom7alt": ["7#9#5", "7#9#11", "7b9#11", "7b9#9", "7alt", "7#9", "7b9", "7#5", "9#5",
                "7b9b13"],
    "dom13": ["13#9", "13b9"], "h7": ["h9"],
    "maj7": ["^7", "^9", "^13", "6", "69", "maj", "add9"], "maj7#11": ["^7#11", "^9#11"],
    "min": ["-6", "-69", "-^7", "-^9", "-", "-b6"], "min7": ["-7", "-9", "-11"],
    "fifths": ["2", "5"], "dim": ["o", "o7"],
}
ROOT_SET = {
    "root": ["7b9", "7#9", "7#9#11", "7b9#11", "7b9#9"],
    "root#5": ["+", "^7#5", "7#5", "9#5", "7#9#5", "-#5"],
    "root5": ["maj", "5", "2", "add9", "sus", "-", "^7", "-7", "7", "7sus", "^9", "^13", "6",
              "69", "^7#11", "^9#11", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11", "9",
              "7#11", "9#11", "13", "13#11", "13b9", "13#9", "7b9sus", "7susadd3", "9sus",
              "13sus", "7b13sus", "7b9b13"],
    "rootb5": ["o", "o7", "h7", "h9", "7alt"],
}
SINGLE_SET = {"root": ["7b9", "7#9", "7#9#11", "7b9#11", "7b9#9", "maj", "5", "2", "add9", "sus",
                       "-", "^7", "-7", "7", "7sus", "^9", "^13", "6", "69", "^7#11", "^9#11",
                       "-6", "-69", "-b6", "-#5", "-^7", "-^9", "-9", "-11", "9", "7#11",
                       "9#11", "13", "13#11", "13b9", "13#9", "7b9sus", "7susadd3", "9sus",
                       "13sus", "7b13sus", "7b9b13", "o", "o7", "h7", "h9", "7alt", "+",
                       "^7#5", "7#5", "9#5", "7#9#5"]}


def encode(notes, length, channel, filler_note):
    """notes: (start, duration, key-token, velocity); key-token is a placeholder
    or hex text. Offs sort before ons at one tick, so a repeated note is let go
    before it is struck again; the text ends exactly at `length`."""
    events = []
    for start, dur, key, vel in notes:
        start = max(0, start)
        if start >= length:
            continue
        end = max(start + 1, min(start + dur, length))
        events.append((start, 1, 0x90 + channel - 1, key, vel))
        events.append((end, 0, 0x80 + channel - 1, key, 0))
    events.sort(key=lambda e: (e[0], e[1]))
    out, now = [], 0
    for tick, _, status, key, vel in events:
        out += vlq_tokens(tick - now) + ["%02X" % status, key, "%02X" % vel]
        now = tick
    if now < length or not events:
        on, off = 0x90 + channel - 1, 0x80 + channel - 1
        out += vlq_tokens(0) + ["%02X" % on, filler_note, "00"]
        out += vlq_tokens(length - now) + ["%02X" % off, filler_note, "00"]
    return " ".join(out)


def code_length(code):
    return {"0": 4 * Q, "151": Q * 3 // 2, "152": Q * 3 // 2, "15": Q * 3 // 2}.get(code, int(code) * Q)


def family(cls):
    c = cls.lower()
    for name, words in [
        ("gypsy", ["gypsy"]), ("trad", ["tradjazz", "neworleans", "secondline", "doodoo"]),
        ("ballad", ["ballad", "longnotes", "smooth"]),
        ("bossa", ["bossa", "jazzlatin", "samba", "afro"]),
        ("latin", ["tango", "bolero", "chacha", "sonmontuno"]),
        ("shuffle", ["shuffle", "rock128"]), ("reggae", ["reggae"]),
        ("funk", ["funk", "disco", "even16", "rnb", "soul"]),
        ("country", ["country", "bluegrass"]),
        ("rock", ["rock", "even8", "bluenote"]),
    ]:
        if any(w in c for w in words):
            return name
    return "swing"


# Comping figures for a four-beat chord: (beat, length in beats, velocity).
COMP = {
    "swing": [[(0, 0.5, 70), (1 + 2 / 3, 0.6, 78)], [(-1 / 3, 1.3, 76), (2 + 2 / 3, 0.5, 64)],
              [(1, 0.4, 66), (3, 0.4, 70)], [(0, 1.5, 68), (2 + 2 / 3, 0.8, 72)]],
    "gypsy": [[(0, 0.3, 60), (1, 0.3, 84), (2, 0.3, 60), (3, 0.3, 84)]],
    "trad": [[(0, 0.4, 64), (1, 0.4, 74), (2, 0.4, 64), (3, 0.4, 74)]],
    "ballad": [[(0, 3.9, 60)], [(0, 1.9, 62), (2, 1.9, 56)]],
    "bossa": [[(0, 1.4, 66), (1.5, 1, 70), (3, 0.9, 62)], [(0, 0.9, 66), (1.5, 1.4, 70), (3.5, 0.5, 64)]],
    "latin": [[(0, 0.4, 70), (1.5, 0.4, 74), (2.5, 0.4, 70), (3.5, 0.4, 74)],
              [(0.5, 0.4, 70), (1.5, 0.4, 74), (3, 0.4, 70), (3.5, 0.4, 76)]],
    "shuffle": [[(1, 0.5, 70), (3, 0.5, 74)], [(0, 0.6, 68), (1 + 2 / 3, 0.3, 60), (3, 0.6, 72)]],
    "reggae": [[(1, 0.3, 74), (3, 0.3, 74)], [(1, 0.3, 74), (1.5, 0.3, 60), (3, 0.3, 74), (3.5, 0.3, 60)]],
    "funk": [[(0, 0.25, 80), (0.75, 0.2, 64), (1.5, 0.25, 74), (2.75, 0.25, 70), (3.5, 0.25, 76)],
             [(0, 0.5, 78), (1.75, 0.25, 66), (2.5, 0.5, 74)]],
    "country": [[(1, 0.4, 74), (3, 0.4, 74)], [(0.5, 0.3, 60), (1, 0.4, 74), (2.5, 0.3, 60), (3, 0.4, 74)]],
    "rock": [[(0, 0.45, 74), (0.5, 0.45, 62), (1, 0.45, 70), (1.5, 0.45, 62), (2, 0.45, 74),
              (2.5, 0.45, 62), (3, 0.45, 70), (3.5, 0.45, 62)], [(0, 1.9, 72), (2, 1.4, 68), (3.5, 0.5, 66)]],
}
# The lighter figures of a pre-style set (heads, intros): sustained or sparse.
PRE = {"swing": [[(0, 1.8, 62), (2, 1.8, 58)]], "ballad": [[(0, 3.9, 56)]]}


def comp_text(fam, figure, code, origin, voices, channel):
    length = code_length(code)
    beats = length / Q
    notes = []
    if code == "0":
        figure = [(0, 4, 64)]
    for beat, dur, vel in figure:
        if beat >= beats or beat + origin / Q < 0:
            continue
        start = origin + int(round(beat * Q))
        d = int(round(min(dur, beats - beat) * Q))
        for i in range(1, voices + 1):
            notes.append((start, d, "m%d" % i, vel))
    return encode(notes, length, channel, "3C")


def harmony_keys(part):
    keys = part.get("tableKeys")
    if not keys:
        keys = CODES + [c + "n" for c in CODES]
    keys = list(keys)
    if part.get("hasPreStyle"):
        pre = ["p" + k for k in keys if not k.startswith("0")]
        keys += pre
        if part.get("tran"):
            keys += [k + "tran" for k in pre]
    return keys


def split_key(key):
    pre = key.startswith("p")
    k = key[1:] if pre else key
    tran = k.endswith("tran")
    k = k[:-4] if tran else k
    nc = k.endswith("n")
    k = k[:-1] if nc else k
    variant = k[-1] if k and k[-1] in "AB" else ""
    code = k[:-1] if variant else k
    return pre, code, variant, nc, tran


def harmony_rows(rec, part, channel=1):
    fam = family(rec["className"])
    origin = Q - part.get("pickupTicks", Q)
    rows = []
    for key in harmony_keys(part):
        pre, code, variant, nc, tran = split_key(key)
        if nc:
            rows.append(("rhythms", key, encode([], code_length(code), channel, "3C")))
            continue
        figures = PRE.get(fam, COMP[fam][:1]) if pre else COMP[fam]
        if variant == "B":
            figures = figures[1:] + figures[:1]
        for figure in figures:
            if tran:
                figure = [(-origin / Q, 0.3, 70)] + figure if origin else figure
            rows.append(("rhythms", key, comp_text(fam, figure, code, origin, 5, channel)))
    return rows


def group_tones(group):
    """Third, fifth and sixth-or-seventh of a bass group, in semitones."""
    g = group.lower()
    third = 3 if any(w in g for w in ["min", "h7", "o7", "dim", "hd"]) else 4
    if "sus" in g:
        third = 5
    fifth = 6 if any(w in g for w in ["h7", "o7", "dim", "b5", "hd"]) else 7
    if "#5" in g or g == "dom7alt":
        fifth = 8
    seventh = 10
    if g in ("maj", "maj7", "maj7#11", "minmaj7"):
        seventh = 11
    if g in ("maj6", "min6", "o7", "dim"):
        seventh = 9
    if g.startswith("root") or g in ("fifths",):
        third = 12
    if g == "root":
        third, fifth, seventh = 12, 12, 12
    return third, fifth, seventh


def bass_figures(fam, group, pre):
    t, f, s = group_tones(group)
    if fam in ("swing", "trad", "gypsy"):
        if pre:
            return [[(0, 2, 0), (2, 2, f)]]
        return [[(0, 1, 0), (1, 1, t), (2, 1, f), (3, 1, s)],
                [(0, 1, 0), (1, 1, f), (2, 1, 12), (3, 1, f)],
                [(0, 1, 0), (1, 1, 2 if t != 12 else 0), (2, 1, t), (3, 1, f)]]
    if fam == "ballad":
        return [[(0, 2, 0), (2, 2, f)], [(0, 3, 0), (3, 1, f)]]
    if fam == "bossa":
        return [[(0, 1.5, 0), (1.5, 0.5, f - 12), (2, 1.5, f - 12), (3.5, 0.5, 0)]]
    if fam == "latin":
        return [[(1.5, 1, f), (3, 1, 0)], [(1.5, 1.5, f), (3, 1, 12)]]
    if fam == "shuffle":
        return [[(0, 1, 0), (1, 1, t), (2, 1, f), (3, 1, 9 if s != 12 else f)]]
    if fam == "reggae":
        return [[(0, 1.5, 0), (2, 1, f - 12), (3, 0.5, 0)]]
    if fam == "funk":
        return [[(0, 0.5, 0), (0.75, 0.25, 12), (1.5, 0.5, 0), (2.5, 0.25, f), (3, 0.5, s)]]
    if fam == "country":
        return [[(0, 1, 0), (1, 1, f - 12), (2, 1, 0), (3, 1, f - 12)]]
    return [[(x * 0.5, 0.45, 0 if x % 4 else 0) for x in range(8)],
            [(0, 0.9, 0), (1, 0.45, 0), (1.5, 0.45, 12), (2, 0.9, 0), (3, 0.45, f - 12), (3.5, 0.45, 0)]]


def bass_text(figure, code, origin, silent=False):
    length = code_length(code)
    beats = length / Q
    notes = []
    if code == "0":
        figure = [(0, 4, 0)]
    for beat, dur, interval in ([] if silent else figure):
        if beat >= beats or beat + origin / Q < 0:
            continue
        start = origin + int(round(beat * Q))
        d = int(round(min(dur, beats - beat) * Q))
        notes.append((start, d - 10 if d > 40 else d, "R%02X" % (0x24 + interval), 0x64))
    return encode(notes, length, 2, "24")


def bass_keys(part, groups):
    names = sorted(set(list(groups) + ["root", "n"]))
    keys = ["0"]
    prefixes = [""] + (["p"] if part.get("hasPreStyle") else [])
    for p in prefixes:
        for code in CODES[1:]:
            for g in names:
                two = part.get("isTwoBarGroove") and code not in ("1", "151", "152") and g != "n"
                keys += [p + code + g + v for v in (["A", "B"] if two else [""])]
                if two:
                    keys.append(p + code + g)
    return keys


def bass_rows(rec, part):
    fam = family(rec["className"])
    origin = Q - part.get("pickupTicks", Q)
    groups = group_table(part)
    rows = [("groups", g, " ".join(qs)) for g, qs in groups.items()]
    for key in bass_keys(part, groups):
        pre = key.startswith("p")
        body = key[1:] if pre else key
        code = next(c for c in sorted(CODES, key=len, reverse=True) if body.startswith(c))
        group = body[len(code):]
        if group and group[-1] in "AB" and group[:-1] in list(groups) + ["root", "n"]:
            variant, group = group[-1], group[:-1]
        else:
            variant = ""
        if group == "n":
            rows.append(("lines", key, bass_text([], code, origin, silent=True)))
            continue
        figures = bass_figures(fam, group or "root", pre)
        if variant == "B":
            figures = figures[1:] + figures[:1]
        for fig in figures:
            rows.append(("lines", key, bass_text(fig, code, origin)))
    return rows


def group_table(part):
    names = part.get("groups", [])
    if names == list(ROOT_SET):
        return ROOT_SET
    if names == ["root"]:
        return SINGLE_SET
    if sorted(names) == sorted(SWING_SET):
        return SWING_SET
    if sorted(names) == sorted(TRAD_SET):
        return TRAD_SET
    return {g: [] for g in names}


# Drum beat cells: (offset in beats, note, velocity) per beat of a bar.
KICK, SNARE, STICK, HAT, PEDAL, OPEN, RIDE, CRASH, TOM, CLAVE, SHAKER = (
    0x24, 0x26, 0x25, 0x2A, 0x2C, 0x2E, 0x33, 0x31, 0x2D, 0x4B, 0x46)


def drum_cells(fam, beat, beats, variant, pre):
    swing8 = 2 / 3
    if fam in ("swing", "gypsy", "trad"):
        cells = [(0, RIDE, 0x5A), (0, KICK, 0x1E)]
        if beat % 2 == 1:
            cells += [(0, PEDAL, 0x50), (swing8, RIDE, 0x46)]
            if pre or fam == "trad":
                cells.append((0, SNARE if fam == "trad" else STICK, 0x40))
        if variant == "B" and beat == beats - 1:
            cells.append((swing8, SNARE, 0x30))
        return cells
    if fam == "ballad":
        return [(0, RIDE, 0x40)] + ([(0, PEDAL, 0x40), (0, STICK, 0x30)] if beat % 2 else [(0, KICK, 0x20)])
    if fam in ("bossa", "latin"):
        cells = [(0, HAT, 0x40), (0.5, HAT, 0x30), (0, KICK, 0x50 if beat % 2 == 0 else 0x38)]
        rim = {0: [0], 1: [0.5], 2: [], 3: [0]} if variant != "B" else {0: [], 1: [0], 2: [0.5], 3: []}
        cells += [(o, STICK if fam == "bossa" else CLAVE, 0x50) for o in rim.get(beat % 4, [])]
        return cells
    if fam == "shuffle":
        cells = [(0, HAT, 0x50), (swing8, HAT, 0x38)]
        cells.append((0, SNARE, 0x64) if beat % 2 else (0, KICK, 0x64))
        return cells
    if fam == "reggae":
        cells = [(0, HAT, 0x40), (0.5, HAT, 0x30)]
        if beat % 2:
            cells += [(0, KICK, 0x64), (0, STICK, 0x5A)]
        return cells
    if fam == "funk":
        cells = [(x / 4, HAT, 0x50 if x == 0 else 0x30) for x in range(4)]
        cells.append((0, SNARE, 0x6E) if beat % 2 else (0, KICK, 0x6E))
        if beat % 2 == 0:
            cells.append((0.75, KICK, 0x50))
        return cells
    cells = [(0, HAT, 0x50), (0.5, HAT, 0x38)]
    cells.append((0, SNARE, 0x64) if beat % 2 else (0, KICK, 0x64))
    if beat % 2 == 0 and variant == "B":
        cells.append((0.5, KICK, 0x50))
    return cells


def groove_text(fam, meter, position, variant, pre):
    eighths = meter.endswith("8")
    num = int(meter[0])
    unit = Q // 2 if eighths else Q
    length = num * unit
    notes = []
    if eighths:
        for e in range(num):
            notes.append((e * unit, 60, "%02X" % HAT, 0x48 if e == 0 else 0x30))
            if e == 0 or (num > 3 and e == num - 2):
                notes.append((e * unit, 60, "%02X" % KICK, 0x5A))
            if e in (2, 4) and e < num - 1:
                notes.append((e * unit, 60, "%02X" % STICK, 0x48))
    else:
        for b in range(num):
            for off, note, vel in drum_cells(fam, b, num, variant, pre):
                notes.append((b * Q + int(round(off * Q)), 60, "%02X" % note, vel))
    if position == "first":
        notes.append((0, 240, "%02X" % CRASH, 0x5A))
    if position == "last":
        fill = length - unit
        notes = [n for n in notes if n[0] < fill or n[2] in ("%02X" % KICK,)]
        for i in range(4 if not eighths else 2):
            notes.append((fill + i * unit // (4 if not eighths else 2), 50,
                          "%02X" % (SNARE if i % 2 == 0 else TOM), 0x50 + 8 * i))
    return encode(notes, length, 10, "%02X" % KICK)


def drum_keys(rec, part):
    meters = part.get("meters") or (["24", "34", "44"] if rec["isSwing"] else
                                    ["24", "34", "44", "38", "58", "78"])
    keys = []
    for p in ([""] + (["p"] if part.get("hasPreStyle") else [])):
        for m in meters:
            keys.append(p + m + "first")
            keys += [p + m + "middle" + v for v in (["A", "B"] if part.get("isTwoBarGroove") else [""])]
            if part.get("isTwoBarGroove"):
                keys += [p + m + "middle"]
            keys.append(p + m + "last")
    return keys


def drum_rows(rec, part):
    fam = family(rec["className"])
    rows = []
    for key in drum_keys(rec, part):
        pre = key.startswith("p")
        body = key[1:] if pre else key
        meter = body[:2]
        rest = body[2:]
        variant = rest[-1] if rest[-1] in "AB" else ""
        position = rest[:-1] if variant else rest
        rows.append(("grooves", key, groove_text(fam, meter, position, variant, pre)))
        if position == "middle":
            rows.append(("grooves", key, groove_text(fam, meter, position, "B" if variant != "B" else "A", pre)))
    return rows


def main():
    records = json.load(open(os.path.join(DATA, "styles.json"), encoding="utf-8"))
    for rec in records:
        rows = []
        if "harmony" in rec:
            part = dict(rec["harmony"])
            part["tran"] = rec["className"] in ("JazzLatinSwing",)
            channel = 8 if rec.get("layerOnly") else 1
            rows += harmony_rows(rec, part, channel)
        if "bass" in rec:
            rows += bass_rows(rec, rec["bass"])
        if "drums" in rec and not rec["className"].endswith("Bluegrass"):
            rows += drum_rows(rec, rec["drums"])
        path = os.path.join(DATA, "tables", rec["className"] + ".tsv")
        if written_by_another_tool(path):
            continue
        with open(path, "w", encoding="utf-8") as out:
            out.write(HEADER)
            seen = set()
            for table, key, text in rows:
                if (table, key, text) in seen:
                    continue
                seen.add((table, key, text))
                prov = "quoted" if table == "groups" and group_table_is_quoted(rec) else "fixture"
                out.write("\t".join([table, key, prov, text]) + "\n")


def written_by_another_tool(path):
    """A style's own table replaces its stand-in for good: never overwrite it."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        return f.readline() != HEADER


def group_table_is_quoted(rec):
    names = rec.get("bass", {}).get("groups", [])
    return group_table(rec["bass"]) is not None and any(
        group_table(rec["bass"]) is s for s in (ROOT_SET, SINGLE_SET, SWING_SET, TRAD_SET))


if __name__ == "__main__":
    main()
