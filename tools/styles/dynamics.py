"""A player's touch, written into our own pattern texts after their figures.

The figure tools write every stroke at one velocity; the rules here then set the
velocity of each sounding note-on in place (the text keeps every other byte, so
the rhythm, the lengths and the order stay the tool's own). Rows given word for
word keep their velocities: a rule is applied to authored rows only, and not to
an authored row that repeats a quoted one.

Comping on straight eighths (`comping_touch`), as a pianist or a bossa guitarist
accents:
- a stroke off the beat (an anticipation or an "and") strongest, 116;
- a stroke on the chord's second or fourth beat 110, on its first or third 100;
- a chord held two beats or more lighter, 94;
- the inner voices of the voicing (the notes between the bottom and the top)
  10 under the outer ones, which carry the chord;
- the alternatives of one key a little apart (0, +4, -4, +2, -2 in turn), so the
  one the generator draws is heard.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pattern_text import read_placed  # noqa: E402

OFF_BEAT, EVEN_BEAT, ODD_BEAT, HELD = 0x74, 0x6E, 0x64, 0x5E
INNER_UNDER = 10
ALTERNATIVE_SHIFT = [0, 4, -4, 2, -2]
SOUNDING = 2  # velocity 1 is a silent filler, 0 a release


def notes(text):
    """The sounding note-ons of a text: (tick, length, note token, index of the
    velocity token in text.split())."""
    open_notes, out, now = {}, [], 0
    for now, status, data, index in read_placed(text):
        kind = status & 0xF0
        if kind not in (0x80, 0x90) or len(data) != 2:
            continue
        token, velocity = data[0], int(data[1], 16)
        if token in open_notes:
            start, at = open_notes.pop(token)
            out.append((start, now - start, token, at))
        if kind == 0x90 and velocity >= SOUNDING:
            open_notes[token] = (now, index + 1)
    for token, (start, at) in open_notes.items():
        out.append((start, now - start, token, at))
    return sorted(out, key=lambda n: n[3])


def restrike(text, velocity):
    """`text` with each sounding note-on's velocity set to velocity(tick, length,
    token, old velocity), clamped to 2..127."""
    tokens = text.split()
    for tick, length, token, index in notes(text):
        new = velocity(tick, length, token, int(tokens[index], 16))
        tokens[index] = "%02X" % max(SOUNDING, min(127, int(round(new))))
    return " ".join(tokens)


def comping_touch(beat_at, inner=("2", "3", "4"), plain=None):
    """The straight-eighth comping rule above for texts whose chord's first beat
    lies at tick `beat_at`; `inner` names the placeholder digits of the inner
    voices; with `plain` given, only strokes at that velocity are touched (a
    figure's own softer accents stay). Returns rule(text, alternative index)."""
    def rule(text, alternative):
        shift = ALTERNATIVE_SHIFT[alternative % len(ALTERNATIVE_SHIFT)]

        def velocity(tick, length, token, old):
            if plain is not None and old != plain:
                return old
            from_beat = tick - beat_at
            if from_beat % 480:
                v = OFF_BEAT
            elif length >= 960:
                v = HELD
            else:
                v = EVEN_BEAT if (from_beat // 480) % 2 else ODD_BEAT
            if token[0] in "mMqQ" and token[1:] in inner:
                v -= INNER_UNDER
            return v + shift
        return restrike(text, velocity)
    return rule


def apply_to_rows(rows, table, rule, copies_alike=False):
    """The same for a family's rows (table, key, provenance, text) in file
    order: the rule sees each row's index among its key's alternatives. With
    `copies_alike` a text that stands again under its key (one more chance in
    the random choice) stays a copy: it is touched as where it first stood."""
    quoted, seen, first, out = {}, {}, {}, []
    for t, key, provenance, text in rows:
        if provenance.startswith("quoted"):
            quoted.setdefault((t, key), set()).add(text)
    for t, key, provenance, text in rows:
        index = seen.get((t, key), 0)
        seen[(t, key)] = index + 1
        if t == table and provenance == "authored" and text not in quoted.get((t, key), ()):
            if copies_alike:
                index = first.setdefault((t, key, text), index)
            text = rule(text, index)
        out.append((t, key, provenance, text))
    return out


def apply_to_alternatives(alternatives, rule, quoted_texts=()):
    """Applies rule(text, index) to the authored texts of one key's alternatives,
    given as (text, provenance) pairs; returns the new list of pairs."""
    out = []
    for index, (text, provenance) in enumerate(alternatives):
        if provenance == "authored" and text not in quoted_texts:
            text = rule(text, index)
        out.append((text, provenance))
    return out


def touch_entries(entries, rule, table="rhythms"):
    """The same for the even-feel jazz tables' {(table, key): [[text, provenance]]}."""
    for (name, key), alternatives in entries.items():
        if name != table:
            continue
        quoted = {text for text, provenance in alternatives if provenance.startswith("quoted")}
        entries[(name, key)] = [list(pair) for pair in
                                apply_to_alternatives(alternatives, rule, quoted)]
