"""Pattern-text encoding shared by the swing table writers.

A pattern text is Standard MIDI File track events as hexadecimal bytes joined
by one blank, 480 ticks per quarter note. Notes are given as
(start, length, key, velocity) with `key` a placeholder ("R24", "m1", "q3") or
two hex digits. Three byte layouts are used, one per part, so that a table
reads the same way throughout:

- bass (`legato_line`): every note written out with its own status byte,
  note-off before the next note-on ("00 91 R24 64 83 60 81 R24 00 00 91 ...");
- comping (`chord_hits`): the voices of one hit switched on and off together
  under running status;
- drums (`drum_bar`): at one instant the note-offs first, then the note-ons,
  each group in rising note order, its status written once at its head.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from pattern_text import (  # noqa: E402,F401
    ALWAYS, RUNNING, SAME_TICK, Q, note_events, silent_note, ticks, vlq_tokens, write)


def vlq(value):
    """Variable-length quantity of a delta, as hex tokens."""
    return vlq_tokens(value)


def legato_line(notes, span, channel=2, lead_rest=0):
    """notes: (key, length, velocity) played one after another, each starting
    where the one before it ends; a rest (key None) only advances time."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events, now = [], lead_rest
    for key, length, velocity in notes:
        if key is not None:
            events += [(now, on, [key, "%02X" % velocity]), (now + length, off, [key, "00"])]
        now += length
    if now != span:
        raise ValueError("line lasts %d ticks, its key %d" % (now, span))
    if not events or events[-1][0] != span:
        raise ValueError("line ends on a rest")
    return write(events, ALWAYS)


def chord_hits(hits, span, channel=1, filler="32"):
    """hits: (start, length, voices, velocity), voices a list of placeholders,
    velocity one for all or one per voice, in time order and never overlapping.
    Time after the last hit is carried to the span by a filler note at velocity 1."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events, now = [], 0
    for start, length, voices, velocity in hits:
        if start < now:
            raise ValueError("hits overlap")
        velocities = velocity if isinstance(velocity, list) else [velocity] * len(voices)
        events += [(start, on, [v, "%02X" % w]) for v, w in zip(voices, velocities)]
        events += [(start + length, off, [v, "00"]) for v in voices]
        now = start + length
    if now > span:
        raise ValueError("hits run past the span")
    if now < span:
        events += [(now, on, [filler, "01"]), (span, off, [filler, "00"])]
    return write(events, RUNNING)


def rolled_chord(voices, offsets, span, velocity, channel=1):
    """One chord whose voices enter at the given offsets (first at 0) and are
    all released at the end of the span."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events = [(at, on, [v, "%02X" % velocity]) for v, at in zip(voices, offsets)]
    events += [(span, off, [v, "00"]) for v in sorted(voices)]
    return write(events, RUNNING)


def drum_bar(strokes, span, channel=10):
    """strokes: (start, length, note, velocity) with integer notes. Every note
    ends within the bar; a note struck again while sounding is let go first."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events = []
    for start, length, note, velocity in strokes:
        end = start + length
        if start < 0 or end > span or length <= 0:
            raise ValueError("stroke outside the bar")
        events.append((start, 1, note, velocity))
        events.append((end, 0, note, 0))
    events.sort()
    sounding = {}
    for tick, kind, note, _ in events:
        if kind == 1:
            if sounding.get(note):
                raise ValueError("note %02X struck while sounding at %d" % (note, tick))
            sounding[note] = True
        else:
            sounding[note] = False
    if events[-1][0] != span:
        raise ValueError("bar lasts %d ticks, its meter %d" % (events[-1][0], span))
    return write([(tick, on if kind else off, ["%02X" % note, "%02X" % velocity])
                  for tick, kind, note, velocity in events], SAME_TICK)


def text_ticks(text):
    """Sum of the deltas of a pattern text (placeholders read as notes)."""
    return ticks(text)
