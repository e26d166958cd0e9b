"""Musical figures over a generated file, measured against the chart it came from.

Bass (every style; thresholds apply where the rules call the line a walking bass):
- root share: of the chords that start in a played bar, the share whose first bass
  note (struck within the tolerance of the chord's start) sounds the chord's root,
  or the bass note of a slash chord;
- approach share: of the chords at least two beats long that are followed by
  another chord, the share whose last bass note lies one or two semitones from the
  next chord's root (or slash bass), in any octave.
N.C. chords, and chords before an N.C., are left out.

Drums: a bar keeps the style's time-keeping figure when every element of the
figure that applies to the bar's meter and section position has a note-on of one
of its notes within the tolerance of each of its positions.
"""
import bisect

from performance import TPQ

DEFAULT_TOLERANCE = 30


class Tally:
    def __init__(self):
        self.hits, self.total = 0, 0

    def add(self, hit):
        self.total += 1
        self.hits += 1 if hit else 0

    def merge(self, other):
        self.hits += other.hits
        self.total += other.total

    def share(self):
        return self.hits / self.total if self.total else None


def _struck_near(notes, tick, tolerance):
    near = [n for n in notes if abs(n.start - tick) <= tolerance]
    return min(near, key=lambda n: (abs(n.start - tick), n.note)) if near else None


def bass_figures(bass_notes, played, tolerance=DEFAULT_TOLERANCE):
    """(root tally, approach tally) over the played bars."""
    notes = sorted((n for n in bass_notes if n.channel == 1), key=lambda n: n.start)
    spans = []
    for b in played:
        spans += b.chords
    roots, approaches = Tally(), Tally()
    for i, (start, chord) in enumerate(spans):
        if chord.no_chord:
            continue
        first = _struck_near(notes, start, tolerance)
        roots.add(first is not None and first.note % 12 == chord.target_pitch_class())
        if i + 1 == len(spans):
            continue
        end, following = spans[i + 1]
        if following.no_chord or end - start < 2 * TPQ:
            continue
        inside = [n for n in notes if start + tolerance < n.start < end - tolerance]
        if not inside:
            approaches.add(False)
            continue
        distance = (following.target_pitch_class() - inside[-1].note) % 12
        approaches.add(min(distance, 12 - distance) in (1, 2))
    return roots, approaches


def figure_positions(element, meter, ticks):
    """Ticks from the bar start at which the element must sound, or None when the
    element does not apply to this meter."""
    positions = element["positions"]
    wanted = positions.get(meter, positions.get("*"))
    if wanted is None:
        return None
    beats = ticks // TPQ
    if wanted == "beats":
        wanted = list(range(1, beats + 1))
    elif wanted == "even-beats":
        wanted = list(range(2, beats + 1, 2))
    elif wanted == "odd-beats":
        wanted = list(range(1, beats + 1, 2))
    out = [round((p - 1) * TPQ) for p in wanted]
    return [t for t in out if t < ticks]


def drum_figure(drum_notes, played, figure, tolerance=DEFAULT_TOLERANCE):
    """(tally of bars keeping the figure, {element name: bars missing it})."""
    tally, missing = Tally(), {}
    notes = sorted((n for n in drum_notes if n.channel == 9), key=lambda n: n.start)
    starts = [n.start for n in notes]
    for b in played:
        kept = True
        for element in figure:
            if b.kind not in element.get("kinds", ("first", "middle", "last")):
                continue
            offsets = figure_positions(element, b.meter, b.ticks)
            if offsets is None:
                continue
            wanted = element["notes"]
            for offset in offsets:
                tick = b.start + offset
                lo = bisect.bisect_left(starts, tick - tolerance)
                hi = bisect.bisect_right(starts, tick + tolerance)
                if not any(wanted == "any" or notes[k].note in wanted for k in range(lo, hi)):
                    kept = False
                    missing[element["name"]] = missing.get(element["name"], 0) + 1
                    break
        tally.add(kept)
    return tally, missing
