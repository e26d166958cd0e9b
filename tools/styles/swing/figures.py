"""Bass rhythm figures of the walking tables and how a pitch line is played
in them.

A figure is a list of notes (length in ticks, velocity, pitch) played legato
from the chord's first beat. The pitch is "p0".."p3" (the line's notes from
`walking.py`, beat by beat), "C2" or "C3" (the root, the octave skip) or
"again" (the note before it struck again). Velocities mark the beat: 100 and
101 on beats 1 and 3, 112 on 2 and 4, 127 on a swung skip note.
"""

from midi_text import legato_line

R, V, A, S = 0x64, 0x70, 0x65, 0x7F

FIGURES = {
    4: {
        "walk": [(480, R, "p0"), (480, V, "p1"), (480, A, "p2"), (480, V, "p3")],
        "walk3": [(480, R, "p0"), (480, V, "p1"), (480, A, "p2"), (480, V, "p3")],
        "minor": [(480, R, "p0"), (480, V, "p1"), (480, R, "p2"), (480, V, "p3")],
        "push": [(320, R, "p0"), (640, V, "p1"), (480, R, "p2"), (480, V, "p3")],
        "skip1": [(320, R, "p0"), (160, S, "again"), (480, V, "p1"), (480, A, "p2"),
                  (480, V, "p3")],
        "oct1": [(320, R, "p0"), (160, R, "C3"), (480, V, "p1"), (480, A, "p2"), (480, V, "p3")],
        "skip2": [(480, A, "p0"), (320, V, "p1"), (160, S, "C2"), (480, R, "p2"), (480, V, "p3")],
        "skip3": [(480, A, "p0"), (480, V, "p1"), (320, R, "p2"), (160, S, "C2"), (480, V, "p3")],
        "skip4": [(480, A, "p0"), (480, V, "p1"), (480, R, "p2"), (320, V, "p3"),
                  (160, S, "again")],
        # The one triplet run: the root, four triplet eighths climbing or
        # falling by step into the beat-3 chord tone, then the approach.
        "triplet": [(320, A, "p0"), (160, V, "t0"), (160, V, "t1"), (160, V, "t2"),
                    (160, V, "t3"), (480, R, "p2"), (480, V, "p3")],
    },
    3: {
        "walk": [(480, R, "p0"), (480, V, "p1"), (480, A, "p2")],
        "twofeel": [(800, R, "p0"), (640, R, "p1")],
        "tfskip": [(800, R, "p0"), (480, R, "p1"), (160, S, "C2")],
        "offbeat": [(320, R, "p0"), (480, R, "p1"), (480, R, "p2"), (160, S, "p3")],
    },
    2: {
        "walk": [(480, R, "p0"), (480, R, "p1")],
        "skip1": [(320, R, "p0"), (160, S, "again"), (480, R, "p1")],
        "skip2": [(480, R, "p0"), (320, R, "p1"), (160, S, "again")],
    },
}

NAMED = {"C1": 24, "C2": 36, "C3": 48}


def play(beats, figure, line, run=None):
    """The text of `line` (note numbers over C) in a figure."""
    notes, last = [], None
    for length, velocity, ref in FIGURES[beats][figure]:
        if ref == "again":
            pitch = last
        elif ref in NAMED:
            pitch = NAMED[ref]
        elif ref.startswith("t"):
            pitch = run[int(ref[1])]
        else:
            pitch = line[int(ref[1])]
        notes.append(("R%02X" % pitch, length, velocity))
        last = pitch
    return legato_line(notes, beats * 480)


def held(pitch, span, velocity=R):
    return legato_line([("R%02X" % pitch, span, velocity)], span)


def notes_line(pitches, length, velocity=R):
    return legato_line([("R%02X" % p, length, velocity) for p in pitches], length * len(pitches))


def silence(span):
    return legato_line([("24", span, 0)], span)
