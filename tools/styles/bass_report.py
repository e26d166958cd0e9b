#!/usr/bin/env python3
"""How the walking styles' bass lines lead from bar to bar, on real forms.

usage: bass_report.py ZORVI [--seeds N] [STYLE ...]   (run with /usr/bin/python3: needs mido)

For each style (default: the walking styles) and each form below, the program's
own `generate` plays three choruses (no count-in, several seeds); per bar line
the note before it and the first note after it are compared. A bar is led into
when that first note is reached by a half or whole step, or from its fifth (a
bassist's approach), by pitch class; "in register" also asks that the two notes
lie within a fifth (the generator folds each chord's line around the key, so a
line can land an octave from the next). Also the share of bars whose beat 1 is
the chord's root, and the lead share of the middle chorus alone (where a style
with a pre set plays its plain, walking lines: its first and last chorus play
the two-feel or Latin lines its definition gives), and the root on beat 1 its
table gives on average over the random choice ("expected root"). Prints one row
per style.

A style whose bass table has a pre set ("p" keys) plays it in the first and the
last chorus of these forms (they have no B sections), so those bars are not
walking: "walking" gives the lead share of the bar lines inside the middle
chorus and its root on beat 1 (for a style without a pre set every bar walks,
and the figures are the whole ones). `--seeds N` plays N seeds (the first three
are the usual ones): the random choice makes three seeds' figures vary by about
a point either way.
"""

import os
import subprocess
import sys
import tempfile

import mido

# AABA standard with ii-V-I, a blues, rhythm changes, a minor blues: one chord
# or two a bar, no repeats (so bar k of a chorus is bar k of the chart).
FORMS = {
    "aaba": "[T44C^7 |A-7 |D-7 |G7 |C^7 |A-7 |D-7 |G7 |E-7 |A7 |D-7 |G7 |C^7 |C7 |F^7 |Fo7 "
            "|E-7 |A7 |D-7 |G7 |C^7 |A7 |D-7 |G7 |G-7 |C7 |F^7 |F^7 |A-7 |D7 |D-7 |G7 "
            "|C^7 |A-7 |D-7 |G7 |E-7 |A7 |D-7 |G7 |C^7 |C7 |F^7 |Fo7 |E-7 A7 |D-7 G7 |C^7 |C^7 Z",
    "blues": "[T44F7 |Bb7 |F7 |C-7 F7 |Bb7 |Bo7 |F7 |D7 |G-7 |C7 |F7 D7 |G-7 C7 Z",
    "rhythm": "[T44Bb^7 G-7 |C-7 F7 |Bb^7 G-7 |C-7 F7 |F-7 Bb7 |Eb^7 Eo7 |D-7 G7 |C-7 F7 "
              "|Bb^7 G-7 |C-7 F7 |Bb^7 G-7 |C-7 F7 |F-7 Bb7 |Eb^7 Eo7 |C-7 F7 |Bb^7 |D7 |D7 "
              "|G7 |G7 |C7 |C7 |F7 |F7 |Bb^7 G-7 |C-7 F7 |Bb^7 G-7 |C-7 F7 |F-7 Bb7 |Eb^7 Eo7 "
              "|C-7 F7 |Bb^7 Z",
    "minor": "[T44C-7 |C-7 |C-7 |C-7 |F-7 |F-7 |C-7 |C-7 |Ab7 |G7 |C-7 |Dh7 G7 Z",
}
WALKING = ["JazzMediumSwing", "JazzMediumUpSwing", "JazzMediumUpSwing2", "JazzUpTempoSwing",
           "JazzUpTempoSwing2", "JazzDoubleTimeSwing", "JazzSlowSwing", "JazzSwingTwoFour",
           "JazzGuitarTrio", "JazzNewOrleansSwing", "JazzDooDooCats", "JazzLatinSwing",
           "JazzGypsyJazz"]
SEEDS = [7, 11, 23]
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "styles",
                      "data", "tables")
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def roots(form):
    out = []
    for bar in form.strip("[]Z ").replace("T44", "").split("|"):
        chord = bar.split()[0]
        pc = NAMES[chord[0]] + (1 if chord[1:2] == "#" else -1 if chord[1:2] == "b" else 0)
        out.append(pc % 12)
    return out


def bass_notes(path):
    """[(beat, note)] of the bass channel (2) note-ons."""
    m = mido.MidiFile(path)
    out = []
    for track in m.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            if msg.type == "note_on" and msg.velocity > 0 and msg.channel == 1:
                out.append((tick / m.ticks_per_beat, msg.note))
    return sorted(out)


def leads(before, after):
    """By pitch class: a half or whole step, or from the fifth (above or below)."""
    d = (after - before) % 12
    return min(d, 12 - d) in (1, 2) or d in (5, 7)


def leads_in_register(before, after):
    """The same, and the approach lies within a fifth (no octave between)."""
    return leads(before, after) and abs(after - before) <= 7


def has_pre_set(style):
    """Whether the style's bass table has "p" keys."""
    path = os.path.join(TABLES, style + ".tsv")
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        return any(line.startswith("lines\tp") for line in f)


def table_rows(style, table):
    """{key: [text, ...]} of one table of the style's committed tables."""
    out = {}
    with open(os.path.join(TABLES, style + ".tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            name, key, _, text = line.rstrip("\n").split("\t")
            if name == table:
                out.setdefault(key, []).append(text)
    return out


def expected_root(style):
    """The root on beat 1 the table gives on average over its random choice, in
    the walking bars of the forms: per bar, the share of the alternatives of its
    first chord's key that start on the root (one chord a bar plays a four-beat
    line, two chords two-beat lines; the double-time style plays every chart bar
    as two bars, its first chord's line four beats)."""
    lines, groups = table_rows(style, "lines"), table_rows(style, "groups")
    group_of = {q: g for g, texts in groups.items() for q in texts[0].split()}
    double = style == "JazzDoubleTimeSwing"
    shares = []
    for form in FORMS.values():
        for bar in form.strip("[]Z ").replace("T44", "").split("|"):
            chords = bar.split()
            chord = chords[0]
            quality = chord[2:] if chord[1:2] in ("b", "#") else chord[1:]
            code = "4" if len(chords) == 1 or double else "2"
            texts = lines.get(code + group_of.get(quality, quality)) or lines[code + "root"]
            shares.append(sum(int(t.split()[2][1:], 16) % 12 == 0 for t in texts) / len(texts))
    return 100 * sum(shares) / len(shares)


def seeds(count):
    out = list(SEEDS[:count])
    while len(out) < count:
        out.append(100 + len(out))
    return out


def main():
    args = sys.argv[1:]
    count = len(SEEDS)
    if "--seeds" in args:
        i = args.index("--seeds")
        count = int(args[i + 1])
        del args[i:i + 2]
    zorvi, styles = args[0], args[1:] or WALKING
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, ZORVI_HOME=home)
        for style in styles:
            led = near = bars = on_root = firsts = 0
            mid_led = mid_bars = 0
            pre = has_pre_set(style)
            walk_led = walk_bars = walk_root = walk_firsts = 0
            for name, form in FORMS.items():
                chart_roots = roots(form)
                for seed in seeds(count):
                    path = os.path.join(home, "b.mid")
                    run = subprocess.run([zorvi, "generate", "--chart", form, "--style", style,
                                          "--seed", str(seed), "--choruses", "3", "--count-in",
                                          "0", "-o", path], env=env, capture_output=True)
                    if run.returncode:
                        continue
                    notes = bass_notes(path)
                    if not notes:
                        continue
                    start = notes[0][0]  # after the pickup beat the file opens with
                    total = len(chart_roots) * 3
                    # A double-time style spends two bars of its own on a chart bar.
                    span = (notes[-1][0] - start) / total
                    beats = 8 if span > 6 else 4
                    for b in range(total):
                        chorus = b // len(chart_roots)
                        walking = not pre or chorus == 1
                        first = [n for t, n in notes if abs(t - start - beats * b) < 0.01]
                        if first:
                            firsts += 1
                            root = first[0] % 12 == chart_roots[b % len(chart_roots)]
                            on_root += root
                            if walking:
                                walk_firsts += 1
                                walk_root += root
                        if b == 0:
                            continue
                        prev = [n for t, n in notes if t < start + beats * b - 0.01]
                        if first and prev:
                            bars += 1
                            led += leads(prev[-1], first[0])
                            if walking and (not pre or (b - 1) // len(chart_roots) == 1):
                                walk_bars += 1
                                walk_led += leads(prev[-1], first[0])
                            if b // len(chart_roots) == 1:  # the middle chorus
                                mid_bars += 1
                                mid_led += leads(prev[-1], first[0])
                            near += leads_in_register(prev[-1], first[0])
            print(f"{style}\tlead {100 * led / max(bars, 1):.1f}%"
                  f"\tin register {100 * near / max(bars, 1):.1f}%"
                  f"\troot {100 * on_root / max(firsts, 1):.1f}%\tbars {bars}"
                  f"\tmiddle chorus lead {100 * mid_led / max(mid_bars, 1):.1f}%"
                  f"\twalking: lead {100 * walk_led / max(walk_bars, 1):.1f}%"
                  f" root {100 * walk_root / max(walk_firsts, 1):.1f}% bars {walk_bars}"
                  f"\texpected root {expected_root(style):.1f}%")


if __name__ == "__main__":
    main()
