#!/usr/bin/env python3
"""How smoothly the comping moves from voicing to voicing, on real forms.

usage: smoothness.py ZORVI [STYLE ...]     (run with /usr/bin/python3: needs mido)

For each style (default: one or two per voicing table, below) and each form of
the bass report (an AABA standard with ii-V-I, a blues, rhythm changes, a minor
blues), the program's own `generate` plays three choruses with several seeds.
The comping channel's hits are read in order: the notes struck together, a
strum or a rolled chord counted as one hit (notes entering within 40 ticks of
the first), single picked notes and two-note figures left out (they play a
voicing's notes one at a time, not a voicing). A change is a hit whose notes
differ from the hit before. Per change:
- smooth: both hits have as many notes and every voice, lowest to highest,
  moves by two semitones or less;
- the top voice's leap in semitones.
Prints per style the share of smooth changes and the top voice's mean leap, and
the same over all the styles.
"""

import os
import statistics
import subprocess
import sys
import tempfile

import mido

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from bass_report import FORMS, SEEDS  # noqa: E402

# Styles by the table they play: embellished piano (the jazz styles' default),
# plain piano, embellished guitar, plain guitar.
STYLES = {
    "JazzMediumSwing": "embellishedPiano",
    "JazzBossaNova": "embellishedPiano",
    "JazzEven8ths": "embellishedPiano",
    "PopSoul": "piano",
    "PopRnB": "piano",
    "JazzGypsyJazz": "guitar",
    "PopFunk": "guitar",
    "LatinBrazilBossaAcoustic": "guitar",
}
HARMONY_CHANNEL = 0


STRUM_TICKS = 40
FEWEST_NOTES = 3


def hits(path):
    """The comping's hits in time order, each the sorted notes of one stroke."""
    m = mido.MidiFile(path)
    onsets = []
    for track in m.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            # Velocity 1 is a pattern's silent filler, not a note a player strikes.
            if msg.type == "note_on" and msg.velocity > 1 and msg.channel == HARMONY_CHANNEL:
                onsets.append((tick * 480 // m.ticks_per_beat, msg.note))
    strokes = []
    for tick, note in sorted(onsets):
        if strokes and tick - strokes[-1][0] <= STRUM_TICKS:
            strokes[-1][1].add(note)
        else:
            strokes.append((tick, {note}))
    return [tuple(sorted(notes)) for _, notes in strokes if len(notes) >= FEWEST_NOTES]


def changes(voicings):
    """(smooth, top leap) for every hit whose notes differ from the hit before."""
    out = []
    for before, after in zip(voicings, voicings[1:]):
        if before == after:
            continue
        smooth = len(before) == len(after) and all(abs(a - b) <= 2 for a, b in zip(before, after))
        out.append((smooth, abs(after[-1] - before[-1])))
    return out


def measure(zorvi, style, home):
    env = dict(os.environ, ZORVI_HOME=home)
    found = []
    for form in FORMS.values():
        for seed in SEEDS:
            path = os.path.join(home, "s.mid")
            run = subprocess.run([zorvi, "generate", "--chart", form, "--style", style, "--seed",
                                  str(seed), "--choruses", "3", "--count-in", "0", "-o", path],
                                 env=env, capture_output=True)
            if run.returncode == 0:
                found += changes(hits(path))
    return found


def row(label, found):
    if not found:
        return f"{label}\tno changes"
    smooth = 100 * sum(s for s, _ in found) / len(found)
    leap = statistics.mean(t for _, t in found)
    return f"{label}\tsmooth {smooth:.0f}%\ttop leap {leap:.2f}\tchanges {len(found)}"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    zorvi, styles = sys.argv[1], sys.argv[2:] or list(STYLES)
    everything = []
    with tempfile.TemporaryDirectory() as home:
        for style in styles:
            found = measure(zorvi, style, home)
            everything += found
            print(row(f"{style} ({STYLES.get(style, '?')})", found), flush=True)
    print(row("all", everything))


if __name__ == "__main__":
    main()
