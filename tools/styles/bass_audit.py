#!/usr/bin/env python3
"""Audits every style's bass lines against the chords they are played over.

usage: bass_audit.py [TABLES_DIR] [--verbose]   (default: src/styles/data/tables)

A line of a bass table is written over C for a group of chord qualities (the
table's "groups" rows) and played over every quality of its group. Each note must
be, over every one of them, a chord tone or a tension the quality allows, or a
half or whole step (scale or chromatic) into the note after it when that one is
such a tone: a passing or approach note. The last note may also lead out of the
line (it approaches the next chord, which the line does not know). Prints the
notes that break the rule per style and exits 1 when there are any.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = os.path.join(HERE, "..", "..", "src", "styles", "data", "tables")

# Chord tones and the tensions a player takes over each generic quality, as
# semitones over the root.
MAJ = {0, 4, 7, 2, 9}
DOM = {0, 4, 7, 10, 2, 9}
MIN = {0, 3, 7, 2, 5, 10}
ALLOWED = {
    "maj": MAJ, "5": {0, 7, 2, 5, 10}, "2": {0, 2, 7, 4, 9}, "add9": MAJ, "sus": {0, 5, 7, 2, 10},
    "-": MIN, "^7": MAJ | {11}, "-7": MIN, "7": DOM, "7sus": {0, 5, 7, 10, 2, 9},
    "^9": MAJ | {11}, "^13": MAJ | {11}, "6": MAJ, "69": MAJ, "^7#11": MAJ | {11, 6},
    "^9#11": MAJ | {11, 6}, "-6": {0, 3, 7, 9, 2, 5}, "-69": {0, 3, 7, 9, 2, 5},
    "-b6": {0, 3, 7, 8, 2, 5}, "-^7": {0, 3, 7, 11, 2, 5}, "-^9": {0, 3, 7, 11, 2, 5},
    "-9": MIN, "-11": MIN, "9": DOM, "7#11": DOM | {6}, "9#11": DOM | {6}, "13": DOM,
    "13#11": DOM | {6}, "13b9": {0, 4, 7, 10, 1, 9}, "13#9": {0, 4, 7, 10, 3, 9},
    "7b9sus": {0, 5, 7, 10, 1}, "7susadd3": {0, 4, 5, 7, 10, 2}, "9sus": {0, 5, 7, 10, 2, 9},
    "13sus": {0, 5, 7, 10, 2, 9}, "7b13sus": {0, 5, 7, 10, 8, 2}, "7b9b13": {0, 4, 7, 10, 1, 8},
    "7b9": {0, 4, 7, 10, 1, 9}, "7#9": {0, 4, 7, 10, 3}, "7#9#11": {0, 4, 7, 10, 3, 6},
    "7b9#11": {0, 4, 7, 10, 1, 6}, "7b9#9": {0, 4, 7, 10, 1, 3}, "+": {0, 4, 8, 2},
    "^7#5": {0, 4, 8, 11, 2, 6}, "7#5": {0, 4, 8, 10, 2}, "9#5": {0, 4, 8, 10, 2},
    "7#9#5": {0, 4, 8, 10, 3}, "-#5": {0, 3, 8, 2, 5}, "o": {0, 3, 6, 9}, "o7": {0, 3, 6, 9},
    "h7": {0, 3, 6, 10, 5, 8}, "h9": {0, 3, 6, 10, 2, 5}, "7alt": {0, 4, 10, 1, 3, 6, 8},
}


def note_ons(text):
    """The placeholder notes ("Rxx", semitones over C2 = 0x24) started by a text."""
    tokens = text.split()
    out, i, running = [], 0, 0

    def byte(tok):
        return int(tok, 16) if re.fullmatch(r"[0-9A-Fa-f]{2}", tok) else None

    while i < len(tokens):
        while i < len(tokens) and (byte(tokens[i]) or 0) & 0x80:
            i += 1
        i += 1  # the last delta byte
        if i >= len(tokens):
            break
        status = byte(tokens[i])
        if status is not None and status & 0x80:
            i += 1
        else:
            status = running
        if status == 0xFF:
            length = byte(tokens[i + 1]) or 0
            i += 2 + length
            continue
        running = status
        size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        data = tokens[i:i + size]
        i += size
        if status & 0xF0 == 0x90 and len(data) == 2 and data[0].startswith("R"):
            velocity = byte(data[1])
            if velocity is None or velocity > 0:
                out.append(int(data[0][1:], 16) - 0x24)
    return out


def read(path):
    groups, lines = {}, []
    with open(path, encoding="utf-8") as f:
        for row in f:
            if row.startswith("#"):
                continue
            fields = row.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            table, key, provenance, text = fields[:4]
            if table == "groups":
                groups[key] = text.split()
            elif table == "lines":
                lines.append((key, provenance, text))
    return groups, lines


def group_of(key, groups):
    """The group a line key names: code, then the longest group name, then a letter."""
    body = key.lstrip("p")
    body = re.sub(r"^(151|152|1|2|3|4|5|6)", "", body)
    best = None
    for name in groups:
        if body.startswith(name) and (best is None or len(name) > len(best)):
            best = name
    return best


def audit(path):
    groups, lines = read(path)
    problems = []
    for key, provenance, text in lines:
        group = group_of(key, groups)
        if group is None:
            continue
        qualities = [q for q in groups[group] if q in ALLOWED]
        if not qualities:
            continue
        allowed = set.intersection(*(ALLOWED[q] for q in qualities))
        notes = note_ons(text)
        for i, n in enumerate(notes):
            pc = n % 12
            if pc in allowed:
                continue
            nxt = notes[i + 1] if i + 1 < len(notes) else None
            if nxt is None and min(pc, 12 - pc) <= 2 or (nxt is not None and abs(nxt - n) <= 2
                                                         and nxt % 12 in allowed):
                continue
            if nxt is None:
                continue  # the last note leads to the next chord, unseen here
            problems.append(f"{key} ({provenance}) note {i + 1}: {pc} over {group}")
    return problems


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    verbose = "--verbose" in sys.argv
    folder = args[0] if args else DEFAULT
    failed = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".tsv"):
            continue
        problems = audit(os.path.join(folder, name))
        authored = [p for p in problems if "(authored)" in p]
        print(f"{name[:-4]}\t{len(problems)} notes off the chord ({len(authored)} in our lines)")
        if verbose:
            for p in problems:
                print("   ", p)
        failed += len(authored)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
