"""Pattern-text writing shared by the Latin and pop style tables.

A figure is a list of notes (start tick, length in ticks, note token, velocity)
in the entry's own time; `text` turns it into the event text the generator
reads: explicit status on every event, offs before ons at one tick (so a note
struck again is let go first), and a silent filler at the end when the last
note stops short of the entry's length. Tokens are voicing placeholders
("m1".."m5"), bass placeholders ("R24") or plain hex notes ("2A").
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from pattern_text import ALWAYS, SAME_TICK, Q, note_events, silent_note, ticks, vlq, write  # noqa: E402,F401

E = 240  # an eighth
S = 120  # a sixteenth

CODES = ["1", "2", "3", "4", "151", "152"]  # the chord codes of the entry keys


def code_ticks(code):
    """Ticks of a chord code's entry: its beats, a beat and a half for "151" and "152"."""
    return 720 if code.startswith("15") else int(code) * Q


def text(notes, length, channel, filler="32", running=False, offs_by_note=False, release=None):
    """Event text of `notes` lasting exactly `length` ticks on `channel` (1-16);
    `running` leaves out a status byte equal to the one before it at the same
    tick (chord notes and strokes that start or stop together); `offs_by_note`
    lets go of notes that stop together from the lowest note up; `release`
    (token -> sort key) orders them otherwise."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events = []
    for order, (start, dur, token, vel) in enumerate(notes):
        if start < 0 or dur <= 0 or start + dur > length:
            raise ValueError("note %r outside an entry of %d ticks" % ((start, dur, token), length))
        events.append((start, 1, order, on, token, vel))
        rank = order
        if offs_by_note:
            rank = (token[0], token) if token[0] in "mqR" else ("0", "%03d" % int(token, 16))
        if release:
            rank = release(token)
        events.append((start + dur, 0, rank, off, token, 0))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    ordered = [(tick, status, [token, "%02X" % vel]) for tick, _, _, status, token, vel in events]
    now = ordered[-1][0] if ordered else 0
    if now < length:
        if filler is None:
            raise ValueError("an entry of %d ticks ends at %d" % (length, now))
        ordered += [(now, on, [filler, "00"], True), (length, off, [filler, "00"], True)]
    return write(ordered, SAME_TICK if running else ALWAYS)


def silent(length, channel, note):
    """One silent note for the whole entry (the no-chord and rest entries)."""
    return silent_note(length, channel, note)


def length_of(pattern):
    """Ticks a pattern text lasts (sum of its deltas); placeholders count as one byte."""
    return ticks(pattern)


class Table:
    """Rows of one style's file, in the order written."""

    def __init__(self):
        self.rows = []

    def add(self, table, key, texts, provenance="authored"):
        for t in texts if isinstance(texts, list) else [texts]:
            self.rows.append((table, key, provenance, t))

    def quoted(self, table, key, texts):
        self.add(table, key, texts, "quoted")

    def quote(self, marks):
        """Marks the rows the style's description gives word for word:
        {(table, key): [alternative indices]}."""
        count = {}
        for i, (table, key, prov, t) in enumerate(self.rows):
            n = count.get((table, key), 0)
            count[(table, key)] = n + 1
            if n in marks.get((table, key), []):
                self.rows[i] = (table, key, "quoted", t)

    def keys(self, table):
        seen = []
        for t, k, _, _ in self.rows:
            if t == table and k not in seen:
                seen.append(k)
        return seen


def strokes(layout, length, velocity=0x6E, voices=5, channel=1):
    """Chord strokes: every voice struck together. `layout` holds (start, length)
    pairs, (start, length, velocity), ("q", start, length) for the second
    voicing, or ("f", start) for the silent filler (m1 at velocity 1) that
    takes the entry to its end."""
    notes = []
    for item in layout:
        if item[0] == "f":
            notes.append((item[1], length - item[1], "m1", 0x01))
            continue
        letter = "m"
        if item[0] == "q":
            letter, item = "q", item[1:]
        vel = item[2] if len(item) > 2 else velocity
        for i in range(1, voices + 1):
            notes.append((item[0], item[1], "%s%d" % (letter, i), vel))
    return text(notes, length, channel, filler=None, running=True)


def drums(hits, length, filler="24"):
    """Drum strokes (start, length, note, velocity), written in the order a bar
    reads: by start, then by note number; running status throughout."""
    hits = sorted(hits, key=lambda h: (h[0], int(h[2], 16)))
    return text(hits, length, 10, filler=filler, running=True, offs_by_note=True)


def cut(hits, length):
    """The beginning of a longer bar up to `length`, notes clipped at the bar line."""
    return [(s, min(d, length - s), n, v) for s, d, n, v in hits if s < length]
