"""Pattern-text writing shared by the Latin and pop style tables.

A figure is a list of notes (start tick, length in ticks, note token, velocity)
in the entry's own time; `text` turns it into the event text the generator
reads: explicit status on every event, offs before ons at one tick (so a note
struck again is let go first), and a silent filler at the end when the last
note stops short of the entry's length. Tokens are voicing placeholders
("m1".."m5"), bass placeholders ("R24") or plain hex notes ("2A").
"""

Q = 480
E = 240  # an eighth
S = 120  # a sixteenth


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return " ".join("%02X" % b for b in out)


def text(notes, length, channel, filler="32"):
    """Event text of `notes` lasting exactly `length` ticks on `channel` (1-16)."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    events = []
    for order, (start, dur, token, vel) in enumerate(notes):
        if start < 0 or dur <= 0 or start + dur > length:
            raise ValueError("note %r outside an entry of %d ticks" % ((start, dur, token), length))
        events.append((start, 1, order, on, token, vel))
        events.append((start + dur, 0, order, off, token, 0))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    out, now = [], 0
    for tick, _, _, status, token, vel in events:
        out.append("%s %02X %s %02X" % (vlq(tick - now), status, token, vel))
        now = tick
    if now < length:
        out.append("00 %02X %s 00 %s %02X %s 00" % (on, filler, vlq(length - now), off, filler))
    return " ".join(out)


def silent(length, channel, note):
    """One silent note for the whole entry (the no-chord and rest entries)."""
    return "00 %02X %s 00 %s %02X %s 00" % (0x90 + channel - 1, note, vlq(length),
                                           0x80 + channel - 1, note)


def length_of(pattern):
    """Ticks a pattern text lasts (sum of its deltas); placeholders count as one byte."""
    data = pattern.split()
    i, total = 0, 0
    status = 0
    while i < len(data):
        delta = 0
        while True:
            b = int(data[i], 16)
            i += 1
            delta = (delta << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        total += delta
        first = data[i]
        if first[0] in "89ABCDEabcde" and len(first) == 2 and first[0] not in "mMqQRP":
            status = int(first, 16)
            i += 1
        kind = status & 0xF0
        i += 1 if kind in (0xC0, 0xD0) else 2
    return total


class Table:
    """Rows of one style's file, in the order written."""

    def __init__(self):
        self.rows = []

    def add(self, table, key, texts, provenance="authored"):
        for t in texts if isinstance(texts, list) else [texts]:
            self.rows.append((table, key, provenance, t))

    def quoted(self, table, key, texts):
        self.add(table, key, texts, "quoted")

    def keys(self, table):
        seen = []
        for t, k, _, _ in self.rows:
            if t == table and k not in seen:
                seen.append(k)
        return seen
