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

Q = 480


def vlq(value):
    """Variable-length quantity of a delta, as hex tokens."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return ["%02X" % b for b in out]


def legato_line(notes, span, channel=2, lead_rest=0):
    """notes: (key, length, velocity) played one after another, each starting
    where the one before it ends; a rest (key None) only advances time."""
    on, off = "%02X" % (0x90 + channel - 1), "%02X" % (0x80 + channel - 1)
    out, pending = [], lead_rest
    total = lead_rest
    for key, length, velocity in notes:
        total += length
        if key is None:
            pending += length
            continue
        out += vlq(pending) + [on, key, "%02X" % velocity] + vlq(length) + [off, key, "00"]
        pending = 0
    if total != span:
        raise ValueError("line lasts %d ticks, its key %d" % (total, span))
    if pending:
        raise ValueError("line ends on a rest")
    return " ".join(out)


def chord_hits(hits, span, channel=1, filler="32"):
    """hits: (start, length, voices, velocity), voices a list of placeholders,
    in time order and never overlapping. Time after the last hit is carried to
    the span by a filler note at velocity 1."""
    on, off = "%02X" % (0x90 + channel - 1), "%02X" % (0x80 + channel - 1)
    out, now = [], 0
    for start, length, voices, velocity in hits:
        if start < now:
            raise ValueError("hits overlap")
        out += vlq(start - now) + [on]
        for i, v in enumerate(voices):
            out += ([] if i == 0 else ["00"]) + [v, "%02X" % velocity]
        out += vlq(length) + [off]
        for i, v in enumerate(voices):
            out += ([] if i == 0 else ["00"]) + [v, "00"]
        now = start + length
    if now > span:
        raise ValueError("hits run past the span")
    if now < span:
        out += ["00", on, filler, "01"] + vlq(span - now) + [off, filler, "00"]
    return " ".join(out)


def rolled_chord(voices, offsets, span, velocity, channel=1):
    """One chord whose voices enter at the given offsets (first at 0) and are
    all released at the end of the span."""
    on, off = "%02X" % (0x90 + channel - 1), "%02X" % (0x80 + channel - 1)
    out, now = [], 0
    for i, (v, at) in enumerate(zip(voices, offsets)):
        out += vlq(at - now) + ([on] if i == 0 else []) + [v, "%02X" % velocity]
        now = at
    out += vlq(span - now) + [off]
    for i, v in enumerate(sorted(voices)):
        out += ([] if i == 0 else ["00"]) + [v, "00"]
    return " ".join(out)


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
    out, now, status = [], 0, None
    for tick, kind, note, velocity in events:
        s = on if kind else off
        if tick != now:
            status = None
        out += vlq(tick - now)
        if s != status:
            out.append("%02X" % s)
            status = s
        out += ["%02X" % note, "%02X" % velocity]
        now = tick
    if now != span:
        raise ValueError("bar lasts %d ticks, its meter %d" % (now, span))
    return " ".join(out)


def text_ticks(text):
    """Sum of the deltas of a pattern text (placeholders read as notes)."""
    tokens = text.split()
    i, ticks, status = 0, 0, 0
    while i < len(tokens):
        value = 0
        while True:
            b = int(tokens[i], 16)
            i += 1
            value = (value << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        ticks += value
        tok = tokens[i]
        if len(tok) == 2 and tok[0] in "89ABCDEF" and all(c in "0123456789ABCDEF" for c in tok):
            status = int(tok, 16)
            i += 1
        i += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
    return ticks
