"""Pattern-text encoding shared by every style table tool.

A pattern text is the body of a Standard MIDI File track as upper-case hex
pairs joined by one blank, 480 ticks per quarter note; a note may be a
placeholder ("m1".."m5", "q1".."q5", "R24") that the generator fills in. Each
family orders its events its own way (that order is part of its tables'
bytes); this module turns ordered events into text and reads texts back.

An event is (tick, status, data tokens) or (tick, status, data tokens, forced),
ticks from the start of the entry, never decreasing; `forced` writes the
status byte whatever the rule.
"""

import re

Q = 480

ALWAYS = "always"  # every event spells out its status byte
RUNNING = "running"  # left out while the status repeats
SAME_TICK = "same-tick"  # left out only between events of one tick

_STATUS = re.compile("[89A-Fa-f][0-9A-Fa-f]")


def vlq_bytes(value):
    """The variable-length quantity of a delta, most significant byte first."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return out


def vlq_tokens(value):
    return ["%02X" % b for b in vlq_bytes(value)]


def vlq(value):
    return " ".join(vlq_tokens(value))


def hexbyte(value):
    return "%02X" % value


def write(events, rule=RUNNING):
    """The text of `events` in the order given, status bytes written by `rule`."""
    out, now, last = [], 0, None
    for event in events:
        tick, status, data = event[0], event[1], event[2]
        forced = len(event) > 3 and event[3]
        if tick < now:
            raise ValueError("event at %d after one at %d" % (tick, now))
        delta = tick - now
        out += vlq_tokens(delta)
        if forced or rule == ALWAYS or status != last or (rule == SAME_TICK and delta):
            out.append("%02X" % status)
        out += data
        now, last = tick, status
    return " ".join(out)


def note_events(start, length, token, velocity, channel, off_velocity=0):
    """The on and off of one note (channel 1-16)."""
    return [(start, 0x90 + channel - 1, [token, "%02X" % velocity]),
            (start + length, 0x80 + channel - 1, [token, "%02X" % off_velocity])]


def silent_note(length, channel, token):
    """One silent note over the whole entry: a time filler."""
    return write(note_events(0, length, token, 0, channel), ALWAYS)


def read(text):
    """The events of a text: (tick, status, data tokens); placeholders read as notes."""
    return [(tick, status, data) for tick, status, data, _ in read_placed(text)]


def read_placed(text):
    """The same, each with the index in text.split() of its first data token (so a
    tool can rewrite a data byte in place)."""
    tokens = text.split()
    i, now, status, out = 0, 0, 0, []
    while i < len(tokens):
        delta = 0
        while True:
            b = int(tokens[i], 16)
            i += 1
            delta = (delta << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        now += delta
        if _STATUS.fullmatch(tokens[i]):
            status = int(tokens[i], 16)
            i += 1
        size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        out.append((now, status, tokens[i:i + size], i))
        i += size
    return out


def ticks(text):
    """Ticks a text lasts: the sum of its deltas."""
    events = read(text)
    return events[-1][0] if events else 0
