"""A comping player's touch in the rhythms we wrote for the styles whose figure
tools strike every chord at one level.

The rule is the straight-eighth comping rule of dynamics.py (comping_touch),
moved to the style's own level: the velocity most of the style's strokes carry
(its "plain" level) becomes the level of a stroke on the chord's second or
fourth beat, and
- a stroke off the beat (a push, an anticipation, an "and", a skank) sits 6
  over it, the strongest;
- a stroke on the chord's first or third beat 10 under it;
- a chord held two beats or more 16 under it;
- the inner voices (the notes between the bottom and the top) 10 under the
  outer ones struck with them;
- the alternatives of one key a little apart (0, +4, -4, +2, -2 in turn), a
  figure that stands more than once under its key in the fast swing styles
  touched alike each time (a copy is one more chance of it in the random
  choice).
Strokes at another level than the plain one are a figure's own accents or
ghosts and keep it, as do rows given word for word, the closing chord ("0") and
the no-chord rows. Disco keeps its one level: its figure is one sustained chord
per chord, struck on the chord's first beat, with nothing to accent. A strum's strings fall within STRUM_TICKS of their stroke
and count as on it.

Where the style's figures lie against the chord (`beat_at`: the tick of the
chord's first beat in the entry) follows each figure tool: the swing family's
triplet pickup (160), an eighth ahead in Cha Cha Cha and Son Montuno (240), on
the beat elsewhere.

In the Cuban styles the clave leads instead of the off-beat: in a bar keyed "A"
or "B" (the two and the three side of the clave, exchanged in 3-2) a stroke on
one of the clave's strokes is the strongest, another stroke off the beat sits
at the plain level.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dynamics import ALTERNATIVE_SHIFT, INNER_UNDER, apply_to_rows, restrike  # noqa: E402

Q = 480
STRUM_TICKS = 40
OFF_BEAT_OVER, ODD_BEAT_UNDER, HELD_UNDER = 6, 10, 16
# The clave's strokes from the bar's first beat: the two side and the three side.
TWO_SIDE, THREE_SIDE = (480, 960), (0, 720, 1440)

# class name: (beat_at, clave sides of the "A" and "B" bars or None)
SON_23 = {"A": TWO_SIDE, "B": THREE_SIDE}
SON_32 = {"A": THREE_SIDE, "B": TWO_SIDE}
STYLES = {
    "JazzAfro128": (160, None),
    "JazzUpTempoSwing": (160, None), "JazzDoubleTimeSwing": (160, None),
    "JazzNewOrleansSwing": (160, None), "JazzTradJazz": (160, None),
    "JazzSecondLine": (0, None),
    "LatinCubaBolero": (0, SON_23), "LatinCubaChaChaCha": (240, SON_23),
    "LatinCubaSonMontuno23": (240, SON_23), "LatinCubaSonMontuno32": (240, SON_32),
    "PopRock": (0, None), "PopFunk": (0, None), "PopSoul": (0, None), "PopRnB": (0, None),
    "PopCountry": (0, None), "PopShuffle": (0, None), "PopReggae": (0, None),
    "PopSmooth": (0, None), "PopBluegrass": (0, None),
    "PopSlowRock": (0, None),
}
INNER = ("2", "3", "4")



def near(value, grid):
    """Whether `value` lies within a strum of a multiple of `grid`."""
    off = value % grid
    return min(off, grid - off) <= STRUM_TICKS


def plain_level(rows, velocities):
    """The velocity most of the authored strokes carry."""
    counts = {}
    for table, _, provenance, text in rows:
        if table == "rhythms" and provenance == "authored":
            for v in velocities(text):
                counts[v] = counts.get(v, 0) + 1
    return max(sorted(counts), key=lambda v: counts[v]) if counts else None


def stroke_velocities(text):
    from dynamics import notes
    tokens = text.split()
    return [int(tokens[i], 16) for _, _, _, i in notes(text) if int(tokens[i], 16) >= 3]


def touch(beat_at, level, clave=None, side=None):
    """rule(text, alternative) for one key: `side` names the clave side of its bar."""
    strokes = clave.get(side) if clave and side else None

    def rule(text, alternative):
        shift = ALTERNATIVE_SHIFT[alternative % len(ALTERNATIVE_SHIFT)]

        def velocity(tick, length, token, old):
            if old != level:
                return old
            from_beat = tick - beat_at
            if strokes is not None and any(abs(from_beat - s) <= STRUM_TICKS for s in strokes):
                v = level + OFF_BEAT_OVER
            elif not near(from_beat, Q):
                v = level if strokes is not None else level + OFF_BEAT_OVER
            elif length >= 2 * Q:
                v = level - HELD_UNDER
            elif (round(from_beat / Q)) % 2:
                v = level
            else:
                v = level - ODD_BEAT_UNDER
            if token[0] in "mMqQ" and token[1:] in INNER:
                v -= INNER_UNDER
            return v + shift
        return restrike(text, velocity)
    return rule


# The fast swing styles' comping repeats its long holds (one more chance each
# in the random choice): the copies stay copies under the touch.
COPIES_STAND = {"JazzDoubleTimeSwing", "JazzUpTempoSwing"}


def touch_rows(style, rows):
    """A style's rows (table, key, provenance, text) with the touch on our comping."""
    rows = list(rows)
    if style not in STYLES:
        return rows
    beat_at, clave = STYLES[style]
    level = plain_level(rows, stroke_velocities)
    if level is None:
        return rows
    out = rows
    # Without a clave the bars keyed "A" and "B" take one rule.
    for side in (None, "A", "B") if clave else (None,):
        chosen = [i for i, row in enumerate(rows) if row[0] == "rhythms" and
                  row[1] not in ("0", "0A", "0B") and not row[1].endswith("n") and
                  (not clave or (row[1].endswith(side) if side
                                 else not row[1].endswith(("A", "B"))))]
        touched = apply_to_rows(rows, "rhythms", touch(beat_at, level, clave, side),
                                copies_alike=style in COPIES_STAND)
        out = [touched[i] if i in chosen else row for i, row in enumerate(out)]
    return out
