#!/usr/bin/python3
"""Musical figures of the swing styles, measured on generated MIDI files.

usage: measure.py ZORVI [STYLE_CLASS ...]

Generates a 32-bar chart of common jazz changes (one chord a bar: ii-V-I
cycles, turnarounds, a tritone substitute, a slash chord) for 3 choruses
with `zorvi generate`, reads the file back with mido and prints, per style:
- the share of chords whose first bass note is the root (slash: the bass note);
- the share of chords whose last bass note lies a half or whole step from the
  next chord's root (pitch class, and as played in the register);
- the share of 4/4 drum bars with a cymbal, ride-like or floor-tom stroke
  sounding on every beat (the time-keeping figure).
Needs Debian's python3-mido (run it with /usr/bin/python3).
"""

import os
import subprocess
import sys
import tempfile

import mido

NOTE = {"C": 0, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "Gb": 6, "G": 7, "Ab": 8, "A": 9,
        "Bb": 10, "B": 11}
CHANGES = ("C^7 A-7 D-7 G7 E-7 A7 D-7 G7 C^7 C7 F^7 Bb7 E-7 A7 D-7 Db7 "
           "C^7 A7 D-7 G7 F#h7 B7 E-7 A7 Eb-7 Ab7 D-7 G7 C^7/E Eb7 D-7 G7").split()
SPELL = {"F#": 6}
TIME_NOTES = {42, 46, 49, 51, 60, 41}


def root_of(chord):
    bass = chord.split("/")[1] if "/" in chord else None
    name = chord[:2] if len(chord) > 1 and chord[1] in "b#" else chord[:1]
    pc = SPELL.get(name, NOTE.get(name))
    if bass:
        pc = NOTE.get(bass, SPELL.get(bass))
    return pc


def generate(zorvi, style, path):
    chart = "[T44" + " |".join(CHANGES) + " Z"
    subprocess.run([zorvi, "generate", "--chart", chart, "--style", style, "--choruses", "3",
                    "-o", path], check=True, capture_output=True)


def notes_on(track, channel):
    now, out = 0, []
    for msg in track:
        now += msg.time
        if msg.type == "note_on" and msg.velocity > 1 and msg.channel == channel - 1:
            out.append((now, msg.note))
    return out


def measure(zorvi, style):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "song.mid")
        generate(zorvi, style, path)
        midi = mido.MidiFile(path)
    bass = [n for t in midi.tracks for n in notes_on(t, 2)]
    drums = [n for t in midi.tracks for n in notes_on_with_length(t, 10)]
    bars = len(CHANGES) * 3
    start = min(t for t, _ in bass) if bass else 0
    first = approach = approach_abs = 0
    for i in range(bars):
        a, b = start + i * 1920, start + (i + 1) * 1920
        chord = [n for t, n in bass if a <= t < b]
        if not chord:
            continue
        root = root_of(CHANGES[i % len(CHANGES)])
        first += chord[0] % 12 == root
        nxt_notes = [n for t, n in bass if b <= t < b + 1920]
        if i + 1 < bars and nxt_notes:
            nroot = root_of(CHANGES[(i + 1) % len(CHANGES)])
            d = (chord[-1] - nroot) % 12
            approach += min(d, 12 - d) in (1, 2)
            approach_abs += abs(chord[-1] - nxt_notes[0]) in (1, 2)
    keeps = 0
    for i in range(bars):
        a = start + i * 1920
        ok = all(any(t <= a + beat * 480 < t + max(n, 1) for t, n, note in drums
                     if note in TIME_NOTES) for beat in range(4))
        keeps += ok
    return bars, first, approach, approach_abs, keeps


def notes_on_with_length(track, channel):
    now, out, open_ = 0, [], {}
    for msg in track:
        now += msg.time
        if msg.type not in ("note_on", "note_off") or msg.channel != channel - 1:
            continue
        if msg.type == "note_on" and msg.velocity > 1:
            open_.setdefault(msg.note, []).append(now)
        elif msg.note in open_ and open_[msg.note]:
            t = open_[msg.note].pop(0)
            out.append((t, now - t, msg.note))
    return out


def main(argv):
    zorvi = argv[1]
    styles = argv[2:] or ["JazzMediumSwing"]
    for style in styles:
        bars, first, approach, approach_abs, keeps = measure(zorvi, style)
        print("%-26s %3d chords: root first %5.1f%%, last note a step from the next root "
              "%5.1f%% (as played %5.1f%%), time kept in %5.1f%% of drum bars"
              % (style, bars, 100.0 * first / bars, 100.0 * approach / (bars - 1),
                 100.0 * approach_abs / (bars - 1), 100.0 * keeps / bars))


if __name__ == "__main__":
    main(sys.argv)
