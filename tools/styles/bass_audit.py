#!/usr/bin/env python3
"""Audits every style's bass lines against the chords they are played over.

usage: bass_audit.py [TABLES_DIR] [--verbose]   (default: src/styles/data/tables)

Each line of a bass table ("lines") is checked, over every quality of its group
("groups"), by the rule in bass_rule.py: every note a chord tone, a tension the
quality allows, or a chromatic or scale approach to a chord tone on the next
beat. Prints per style the notes that break it (with --verbose, each one) and
exits 1 when any of our own lines does; a line quoted verbatim from the style's
definition is reported but cannot be changed, so it does not fail the audit.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bass_rule  # noqa: E402

DEFAULT = os.path.join(HERE, "..", "..", "src", "styles", "data", "tables")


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


def audit(path):
    """The notes of a table's lines that break the rule, one text each."""
    groups, lines = read(path)
    problems = []
    for key, provenance, text in lines:
        group = bass_rule.group_of(key, groups)
        if group is None:
            continue
        qualities = bass_rule.qualities_of(group, groups)
        notes = bass_rule.notes_of(text)
        for i in bass_rule.broken(notes, qualities, bass_rule.line_length(key, text)):
            problems.append(f"{key} ({provenance}) note {i + 1}: {notes[i][1] % 12} over {group}"
                            f" [{' '.join(str(p) for _, p in notes)}]")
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
