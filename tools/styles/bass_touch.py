"""A bassist's touch in the bass lines we wrote: velocities by where a note falls.

The line tools write every note at one level (100, or 127 in the pop styles); the
rules here set the velocity of each sounding note of our own lines in place
(dynamics.restrike), so rhythm and pitches stay the tools'. Lines given word for
word keep theirs. A bassist plays evenly but not flat:
- the note on the chord's first beat leads;
- a note on another beat sits a little under it;
- a short note between the beats (an anticipation, a pick-up, an eighth of a
  rock or disco line) is lighter still;
- the alternatives of one key a little apart (0, +3, -3 in turn), so the one the
  generator draws is heard.
Levels per touch (first beat, other beats, between):
- "latin" (the bossa novas): 100, 90, 82: the root on the one carries the bar,
  the fifth and the anticipation answer;
- "pop" (rock, slow rock, disco, rhythm and blues, soul, smooth, reggae): 112,
  104, 94, where every note was struck at 127.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dynamics import apply_to_rows, restrike  # noqa: E402

Q = 480
LEVELS = {"latin": (100, 90, 82), "pop": (112, 104, 94)}
SHIFT = [0, 3, -3]

# The styles whose bass lines take a touch, and which.
STYLES = {
    "JazzBossaNova": "latin", "LatinBrazilBossaAcoustic": "latin",
    "LatinBrazilBossaElectric": "latin", "PopRock": "pop", "PopSlowRock": "pop",
    "PopDisco": "pop", "PopRnB": "pop", "PopSoul": "pop", "PopSmooth": "pop", "PopReggae": "pop",
}


def bass_touch(touch):
    first, beat, between = LEVELS[touch]

    def rule(text, index):
        shift = SHIFT[index % len(SHIFT)]

        def velocity(tick, length, token, old):
            level = first if tick == 0 else beat if tick % Q == 0 else between
            return level + shift
        return restrike(text, velocity)
    return rule


def touch_rows(style, rows):
    """A style's rows (table, key, provenance, text) with its touch on our bass lines."""
    touch = STYLES.get(style)
    rows = list(rows)
    if not touch:
        return rows
    # The closing chord ("0") rings alone and keeps the tool's level.
    closing = [i for i, row in enumerate(rows) if row[0] == "lines" and row[1] == "0"]
    out = apply_to_rows(rows, "lines", bass_touch(touch))
    for i in closing:
        out[i] = rows[i]
    return out
