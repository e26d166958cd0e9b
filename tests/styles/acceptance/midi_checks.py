"""Reads a generated file with mido, an independent parser, and checks its frame:
the header, the track names and channels, that every struck note is released, the
meter events on the conductor's bar lines, and that every part lasts count-in + bars + ending.
"""
import mido

from performance import TPQ

TRACK_NAMES = ["Piano", "Bass", "Drums", "Click"]
BASE_STOP = "00 99 23 46 00 31 32 81 70 89 23 00 9E 10 89 31 00"
CLOSING_TICKS = 4 * TPQ  # the closing bar rings the final chord for a whole note


def origin_shift(record, part):
    ticks = record.get(part, {}).get("pickupTicks")
    return TPQ - (TPQ if ticks is None else ticks)


class Note:
    __slots__ = ("start", "end", "note", "velocity", "channel")

    def __init__(self, start, note, velocity, channel):
        self.start, self.end, self.note = start, None, note
        self.velocity, self.channel = velocity, channel


class Track:
    def __init__(self, track):
        self.name, self.notes, self.meters, self.length = track.name, [], [], 0
        self.channels, self.hanging = set(), []
        sounding, now = {}, 0
        for m in track:
            now += m.time
            if hasattr(m, "channel"):
                self.channels.add(m.channel)
            if m.type == "time_signature":
                self.meters.append((now, m.numerator, m.denominator))
            if m.type == "note_on" and m.velocity > 0:
                note = Note(now, m.note, m.velocity, m.channel)
                sounding.setdefault((m.channel, m.note), []).append(note)
                self.notes.append(note)
            elif m.type in ("note_off", "note_on"):
                stack = sounding.get((m.channel, m.note))
                if stack:
                    stack.pop(0).end = now
        self.length = now
        self.hanging = [n for n in self.notes if n.end is None]


def text_ticks(text):
    """Length of a pattern text (hex bytes with deltas and running status; note
    placeholders such as m1, q2, R24 or P1 stand for one byte)."""
    data = bytes.fromhex("".join(_byte(t) for t in text.split()))
    ticks, i, running = 0, 0, 0
    while i < len(data):
        value = 0
        while True:
            b = data[i]
            i += 1
            value = (value << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        ticks += value
        if data[i] == 0xFF:
            i += 3 + data[i + 2]
            continue
        if data[i] & 0x80:
            running = data[i]
            i += 1
        i += 1 if running & 0xF0 in (0xC0, 0xD0) else 2
    return ticks


def _byte(token):
    if len(token) == 2 and all(c in "0123456789abcdefABCDEF" for c in token):
        return token
    return token[1:] if token[0] == "R" and len(token) == 3 else "3C"


def read(path):
    """(mido file, [Track] of the four parts) or raises on an unreadable file."""
    midi = mido.MidiFile(path)
    return midi, [Track(t) for t in midi.tracks[1:]]


def check_frame(midi, tracks, record, count_in, played, final_lengths):
    """Findings (texts) about the file's frame; [] when it is sound. final_lengths:
    {"Piano"/"Bass"/"Layer": lengths the table's final-chord ("0") entries may have}."""
    problems = []
    if midi.type != 1 or len(midi.tracks) != 5 or midi.ticks_per_beat != TPQ:
        problems.append(f"header: format {midi.type}, {len(midi.tracks)} tracks, "
                        f"{midi.ticks_per_beat} ticks per quarter")
        return problems
    names = [t.name for t in tracks]
    if names != TRACK_NAMES:
        problems.append(f"track names {names}")
    layer = record["className"] == "PopBluegrass"
    # The drums track also carries the count-in's silent bass notes (channel 2)
    # and, for Bluegrass, the layer on channel 8.
    allowed = [{0}, {1}, {9, 1} | ({7} if layer else set()), {6}]
    for track, channels in zip(tracks, allowed):
        if not track.channels <= channels:
            problems.append(f"{track.name} uses channels {sorted(c + 1 for c in track.channels)}")
        if track.hanging:
            n = track.hanging[0]
            problems.append(f"{track.name}: {len(track.hanging)} notes never released, the first "
                            f"{n.note} at tick {n.start}")
    bars_end = played[-1].end if played else count_in
    stop = text_ticks(record.get("drums", {}).get("stop", BASE_STOP))
    # Bluegrass's drums part plays the accompaniment layer by default, which ends
    # with its own final chord instead of the stop fragment.
    endings = final_lengths.get("Layer", {CLOSING_TICKS}) if layer else {stop}
    # Each part writes against its own time origin, which its pickup sets: a pickup
    # shorter than a quarter moves the part's bar lines earlier by the difference.
    # The closing bar then lasts as long as the final-chord entry the part chose.
    piano_shift, bass_shift = origin_shift(record, "harmony"), origin_shift(record, "bass")
    # A Latin-swing style's two comping sets stand on grids 80 ticks apart, so the
    # piano's bar lines may sit that far either side of the chart's.
    latin_swing = record.get("name", "").endswith(("Latin/Swing", "Swing Two/Four"))
    grid_shifts = (80, -80) if latin_swing else ()
    expected = [("Piano", bars_end - piano_shift, final_lengths.get("Piano", {CLOSING_TICKS})),
                ("Bass", bars_end - bass_shift, final_lengths.get("Bass", {CLOSING_TICKS})),
                ("Drums", bars_end, endings), ("Click", count_in, {0})]
    for track, (name, closing, lengths) in zip(tracks, expected):
        # Every track closes with a one-tick end delta after its last pattern.
        shifts = (0, *grid_shifts) if name == "Piano" else (0,)
        if all(track.length - 1 - closing - shift not in lengths for shift in shifts):
            problems.append(f"{name} lasts {track.length - 1} ticks: its closing bar would start "
                            f"at {track.length - 1 - max(lengths)}, the bars end at {closing}: "
                            f"the part is out of line with the bars")
    problems += check_meters(midi, played)
    return problems


def check_meters(midi, played):
    """The conductor opens with the first bar's meter and carries the others on the
    bar lines where the meter changes, each lasting as long as its bar; a lead before
    the first bar that is no whole number of its bars (the beat before a file without
    a count-in) is a bar of its own length, the first bar's meter following on the
    first bar's line. No other track holds a meter event."""
    problems = []
    if not played:
        return problems
    starts = {b.start: b for b in played}
    now, first = 0, None
    for m in midi.tracks[0]:
        now += m.time
        if m.type != "time_signature":
            continue
        ticks = m.numerator * 4 * TPQ // m.denominator
        if first is None:
            first = (now, ticks)
            continue
        b = starts.get(now)
        if b is None:
            problems.append(f"conductor meter event at {now} is not on a bar line")
        elif ticks != b.ticks:
            problems.append(f"conductor meter {m.numerator}/{m.denominator} at {now} in a bar "
                            f"of {b.ticks} ticks")
    lead = played[0].start
    if lead % played[0].ticks == 0:
        if first != (0, played[0].ticks):
            problems.append(f"conductor meter {first}, the first bar lasts {played[0].ticks}")
    else:
        if first != (0, lead):
            problems.append(f"conductor meter {first}, the lead before the first bar lasts "
                            f"{lead}")
        if not any(m.type == "time_signature" for m in _at(midi.tracks[0], lead)):
            problems.append(f"no meter event on the first bar's line at {lead}")
    in_force = played[0].ticks
    for b in played:
        if b.ticks != in_force and not any(
                m.type == "time_signature" for m in _at(midi.tracks[0], b.start)):
            problems.append(f"the bar at {b.start} changes the meter without a meter event")
        in_force = b.ticks
    for track in midi.tracks[1:]:
        if any(m.type == "time_signature" for m in track):
            problems.append(f"{track.name} holds a meter event: meters belong to the conductor")
    return problems


def _at(track, tick):
    """The events of a track at one tick."""
    now, out = 0, []
    for m in track:
        now += m.time
        if now == tick:
            out.append(m)
        elif now > tick:
            break
    return out