"""Pattern-text writing shared by the even-feel jazz tables.

A pattern is a list of notes, each (start, length, token, velocity[, off
velocity]) in ticks at 480 per quarter; the token is a placeholder (m1..m5,
q1..q5, Rxx) or two hex digits. `encode` turns it into the engine's text:
variable-length deltas, status written again after every non-zero delta and
left out (running status) between events of one tick with the same status.
Within a tick note-offs come first, in ascending token order, so a voice
released and struck again at one tick is let go before it sounds; note-ons
keep the order they were given in.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from pattern_text import SAME_TICK, Q, write  # noqa: E402,F401

HARMONY, BASS, DRUMS = 1, 2, 10
E = 240
S = 120


def note(start, length, token, velocity, off_velocity=0):
    return (start, length, token, velocity, off_velocity)


def encode(notes, span, channel):
    """The text of `notes`; its deltas add up to `span` exactly, so the last
    note must end there (callers fill rests with a silent note)."""
    events = []
    for index, (start, length, token, vel, off_vel) in enumerate(notes):
        if length <= 0 or start < 0 or start + length > span:
            raise ValueError("note %s at %d+%d outside span %d" % (token, start, length, span))
        events.append((start, 1, index, token, 0x90 + channel - 1, vel))
        events.append((start + length, 0, token, token, 0x80 + channel - 1, off_vel))
    spans = {}
    for start, length, token, _, _ in notes:
        for other in spans.get(token, []):
            if start < other[1] and other[0] < start + length:
                raise ValueError("%s overlaps itself at %d" % (token, start))
        spans.setdefault(token, []).append((start, start + length))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    if not events or events[-1][0] != span:
        raise ValueError("pattern ends at %s, span %d" % (events[-1][0] if events else None, span))
    return write([(tick, status, [token, "%02X" % vel])
                  for tick, _, _, token, status, vel in events], SAME_TICK)


def silent(span, token, channel, start=0):
    """A silent note (velocity 0) that only fills time."""
    return encode([note(start, span - start, token, 0)], span, channel)


def voices(prefix="m"):
    return [prefix + str(i) for i in range(1, 6)]


def hexv(value):
    return "%02X" % value


class Table:
    """The rows of one style file: tables in order, keys in order, each key's
    alternatives in order (the first one opens an arrangement)."""

    def __init__(self):
        self.entries = {}

    def set(self, table, key, texts):
        self.entries[(table, key)] = [[t, "authored"] for t in texts]

    def groups(self, groups):
        for name, qualities in groups:
            self.entries[("groups", name)] = [[" ".join(qualities), "quoted"]]

    def quote(self, table, key, ordinal, text, provenance="quoted"):
        """Puts a text given verbatim at its place (ordinal counts from 1)."""
        alternatives = self.entries[(table, key)]
        replaced = alternatives[ordinal - 1][0]
        # the same figure listed again is the same text
        for alternative in alternatives:
            if alternative[0] == replaced:
                alternative[:] = [text, provenance]
        alternatives[ordinal - 1] = [text, provenance]

    def texts(self, table, key):
        return [t for t, _ in self.entries[(table, key)]]

    def rows(self):
        order = {"groups": 0, "rhythms": 1, "lines": 2, "grooves": 3}
        keyed = sorted(self.entries.items(), key=lambda kv: order[kv[0][0]])
        for (table, key), alternatives in keyed:
            quoted = {t: p for t, p in alternatives if p.startswith("quoted")}
            for text, provenance in alternatives:
                # a copy of a quoted text is that text, listed again
                provenance = quoted.get(text, provenance)
                yield table, key, provenance, text
