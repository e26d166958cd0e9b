"""Shared helpers of the traditional and Latin jazz table writer.

Pattern texts are Standard MIDI File track events at 480 ticks per quarter,
written as upper-case hex pairs separated by one blank, with note placeholders
(m1..m5 and q1..q5 for voicing notes, Rxx for bass notes written over C).

An entry is built as a list of events; `text` orders them, writes deltas and
running status, and checks that the entry ends exactly on its span with every
note released.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from pattern_text import ALWAYS, RUNNING, Q, read, vlq, write  # noqa: E402,F401

SWUNG = 320  # a swung eighth falls two thirds into its beat

ON, OFF = 0x90, 0x80


class Event:
    __slots__ = ("tick", "kind", "channel", "data", "rank", "explicit")

    def __init__(self, tick, kind, channel, data, rank=0, explicit=False):
        self.tick, self.kind, self.channel, self.data, self.rank = tick, kind, channel, data, rank
        self.explicit = explicit  # write the status byte even where running status allows


def on(tick, channel, note, velocity, rank=0, explicit=False):
    return Event(tick, ON, channel, [note, "%02X" % velocity], rank, explicit)


def off(tick, channel, note, velocity=0, rank=0, explicit=False):
    return Event(tick, OFF, channel, [note, "%02X" % velocity], rank, explicit)


def note(start, length, channel, token, velocity, off_velocity=0):
    return [on(start, channel, token, velocity), off(start + length, channel, token, off_velocity)]


def raw(tick, status, data, rank=0):
    """Any other channel event, e.g. a pitch bend: status byte and data tokens."""
    return Event(tick, status & 0xF0, (status & 0x0F) + 1, data, rank)


def _order(events):
    # At one tick: a note that is struck again is let go first; then the
    # strikes; then the other releases (bass legato: the new note sounds as the
    # old one stops). `rank` breaks ties in the order the figure was written.
    struck = {}
    for e in events:
        if e.kind == ON:
            struck.setdefault(e.tick, set()).add(e.data[0])
    def key(item):
        i, e = item
        if e.kind == OFF and e.data[0] in struck.get(e.tick, ()):
            group = 0
        elif e.kind == OFF:
            group = 2
        else:
            group = 1
        return (e.tick, group, e.rank, i)
    return [e for _, e in sorted(enumerate(events), key=key)]


def text(events, span, running=True, ordered=False):
    """The pattern text of `events`; it lasts exactly `span` ticks."""
    events = list(events) if ordered else _order(events)
    sounding = {}
    for e in events:
        if e.kind == ON:
            sounding[e.data[0]] = sounding.get(e.data[0], 0) + 1
        elif e.kind == OFF:
            sounding[e.data[0]] = sounding.get(e.data[0], 0) - 1
    assert all(v == 0 for v in sounding.values()), sounding
    assert events and events[-1].tick == span, (events[-1].tick if events else None, span)
    # bass texts always spell out their status bytes
    return write([(e.tick, e.kind | (e.channel - 1), e.data, e.explicit or e.channel == 2)
                  for e in events], RUNNING if running else ALWAYS)


def silent(span, channel, token):
    """One silent note over the whole span (a time filler)."""
    return text(note(0, span, channel, token, 0), span)


def events_of(pattern):
    """Reads a pattern text back: (tick, status, data tokens). For tests."""
    return read(pattern)


def length_of(pattern):
    ev = events_of(pattern)
    return ev[-1][0] if ev else 0


def r(value):
    """A bass note placeholder: R plus two hex digits, written over C."""
    return "R%02X" % value


# Bass quality groups, shared by the styles that answer each set.
SWING_GROUPS = [
    ("7b9", ["7b9b13"]), ("7sus", ["9sus", "13sus"]), ("dom7", ["7", "9", "13"]),
    ("dom7#11", ["7#11", "9#11", "13#11"]), ("dom7#5", ["7#5", "9#5"]),
    ("dom7alt", ["7#9#5", "7#9#11", "7b9#11", "7b9#9", "7alt"]), ("h7", ["h9"]),
    ("maj6", ["6", "69"]), ("maj7", ["^7", "^9", "^13"]), ("maj7#11", ["^7#11", "^9#11"]),
    ("min6", ["-6", "-69"]), ("min7", ["-7", "-9", "-11"]), ("minmaj7", ["-^7", "-^9"]),
    ("o7", ["o"]),
]
TRAD_GROUPS = [
    ("7sus", ["9sus", "13sus"]), ("sus", ["sus", "7b13sus", "7b9sus", "7susadd3"]),
    ("dom7", ["7", "9", "13"]), ("dom7#11", ["7#11", "9#11", "13#11"]),
    ("dom7alt", ["7#9#5", "7#9#11", "7b9#11", "7b9#9", "7alt", "7#9", "7b9", "7#5", "9#5",
                 "7b9b13"]),
    ("dom13", ["13#9", "13b9"]), ("h7", ["h9"]),
    ("maj7", ["^7", "^9", "^13", "6", "69", "maj", "add9"]), ("maj7#11", ["^7#11", "^9#11"]),
    ("min", ["-6", "-69", "-^7", "-^9", "-", "-b6"]), ("min7", ["-7", "-9", "-11"]),
    ("fifths", ["2", "5"]), ("dim", ["o", "o7"]),
]
ROOT_GROUPS = [
    ("root", ["7b9", "7#9", "7#9#11", "7b9#11", "7b9#9"]),
    ("root#5", ["+", "^7#5", "7#5", "9#5", "7#9#5", "-#5"]),
    ("root5", ["maj", "5", "2", "add9", "sus", "-", "^7", "-7", "7", "7sus", "^9", "^13", "6",
               "69", "^7#11", "^9#11", "-6", "-69", "-b6", "-^7", "-^9", "-9", "-11", "9",
               "7#11", "9#11", "13", "13#11", "13b9", "13#9", "7b9sus", "7susadd3", "9sus",
               "13sus", "7b13sus", "7b9b13"]),
    ("rootb5", ["o", "o7", "h7", "h9", "7alt"]),
]


def group_rows(groups):
    return [("groups", name, "quoted", " ".join(qs)) for name, qs in groups]


class Table:
    """Rows in the order they are added: (table, key, provenance, text)."""

    def __init__(self):
        self.rows = []

    def add(self, table, key, text_, provenance="authored"):
        self.rows.append((table, key, provenance, text_))

    def spans(self, table, spans):
        """Entry lengths of codes that differ from beats x 480 (151/152 = 720, 0 = 1920),
        for the table checker."""
        for code, ticks in spans.items():
            self.rows.append(("spans", table + " " + code, "authored", str(ticks)))

    def extend(self, rows):
        self.rows += rows

    def entries(self, table, key):
        return [row[3] for row in self.rows if row[0] == table and row[1] == key]
