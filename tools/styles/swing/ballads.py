"""Ballad Swing and Ballad Double Time Feel.

Ballad comping rolls every chord from the top voice down, one tick a voice,
at 102 for the chord of the bar and softer (82 to 97) for the chords and
top-voice re-strikes around it; chords lie on the triplet grid and ring to
the next one. Ballad Double Time Feel plays that ballad in its first and
last chorus (its "p" set, which is the Ballad Swing comping) and double-time
block stabs on the swung-sixteenth grid in the choruses between.

Ballad bass: half notes on the root around C1 with its octave and the
group's fifth (perfect, flat or sharp; the octave for the altered ninths and
slash chords), a swung pick-up 160 ticks before beat 3 now and then. The
double-time bass puts root and fifth on the beats with eighths, sixteenth
skips and repeated notes in between.

Drums: a soft bass drum and the low floor tom on every beat (every eighth in
double time), the hi-hat on 2 and 4, hand claps on swung eighths.
"""

from midi_text import ALWAYS, RUNNING, SAME_TICK, chord_hits, drum_bar, write
from grooves import KICK, CLAP, FLOOR, PEDAL, OPEN, CRASH

M = ["m1", "m2", "m3", "m4", "m5"]
QV = ["q1", "q2", "q3", "q4", "q5"]
FULL = 0x66


def events_text(events, span, channel=1):
    """events: (tick, on?, token, velocity). At one tick note-offs come first
    (in voice order), then note-ons in the order given; each group writes its
    status once."""
    on, off = 0x90 + channel - 1, 0x80 + channel - 1
    order = {t: i for i, t in enumerate(M + QV)}
    keyed = [(t, 0 if not o else 1, order.get(tok, 0) if not o else i, tok, v, o)
             for i, (t, o, tok, v) in enumerate(events)]
    keyed.sort()
    if not keyed or keyed[-1][0] != span:
        raise ValueError("entry lasts %d, its span %d" % (keyed[-1][0] if keyed else 0, span))
    return write([(t, on if o else off, [tok, "%02X" % v]) for t, _, _, tok, v, o in keyed],
                 SAME_TICK)


def roll(voices, at, velocity, offsets=(0, 1, 2, 3, 4)):
    """Notes of a chord rolled from its top voice; a chord of fewer voices
    keeps the offsets of the lower ones."""
    top = len(voices)
    return [(at + offsets[5 - top + i], voices[top - 1 - i], velocity) for i in range(top)]


class Entry:
    """A ballad entry: struck notes ring until released or the entry ends."""

    def __init__(self, span):
        self.span = span
        self.events = []
        self.sounding = {}

    def strike(self, notes):
        for at, tok, vel in notes:
            if tok in self.sounding:
                self.release([tok], at)
            self.events.append((at, True, tok, vel))
            self.sounding[tok] = at
        return self

    def release(self, tokens, at):
        for tok in tokens:
            if tok in self.sounding:
                self.events.append((at, False, tok, 0))
                del self.sounding[tok]
        return self

    def chord(self, at, velocity=FULL, voices=M, until=None, offsets=(0, 1, 2, 3, 4)):
        self.strike(roll(voices, at, velocity, offsets))
        if until is not None:
            self.release(voices, until)
        return self

    def text(self):
        self.release(list(self.sounding), self.span)
        return events_text(self.events, self.span)


def E(span):
    return Entry(span)


def pre_comping():
    """The ballad comping (Ballad Swing, and the head of Ballad Double Time
    Feel): (code, text) in list order."""
    low3, low4 = M[:3], M[:4]
    two = [E(960).chord(0).text()] * 5 + [
        E(960).chord(0).strike([(640, "m4", 0x55), (800, "m5", 0x55)]).text()] * 2 + [
        E(960).chord(0, 0x5E, until=478).chord(480, 0x61, QV).text(),
        E(960).chord(0, 0x5E, until=318).chord(320, 0x61, QV).text(),
        E(960).chord(0, 0x5E, until=160).chord(320, 0x56).text(),
        E(960).chord(478).text(),
        E(960).chord(0, 0x55, low3, until=318).chord(320, 0x5A, low4, until=638).chord(640).text(),
        E(960).chord(320, 0x5A, low3, until=638).chord(640).text(),
        E(960).chord(0, 0x5A, low3, until=318).chord(320).text(),
    ]
    three = [E(1440).chord(0).text()] * 3 + [
        E(1440).chord(0, until=954).chord(958, 0x61, QV).text()] + [
        E(1440).chord(0, until=795).chord(798, 0x61, QV).text()] * 2 + [
        E(1440).chord(0).strike([(1120, "m4", 0x55), (1280, "m5", 0x55)]).text()]
    four = [E(1920).chord(0).text()] * 3 + [
        E(1920).chord(318).text(),
        E(1920).chord(0, until=788).chord(798, 0x61, QV).text(),
        E(1920).chord(0, until=954).chord(958, 0x61, QV).text(),
        E(1920).chord(0, until=1275).chord(1278, 0x61, QV).text(),
        E(1920).chord(0, until=1430).chord(1438, 0x61, QV).text(),
        E(1920).chord(0, offsets=(0, 1, 3, 4, 6)).strike(
            [(960, "m3", 0x5E), (1280, "m4", 0x5E), (1600, "m5", 0x5E)]).text(),
        E(1920).chord(0, 0x60).strike([(640, "m4", 0x60), (800, "m5", 0x60)]).release(M, 943)
        .chord(958, FULL, QV).text(),
        E(1920).chord(0, until=314).chord(318, 0x52, until=1280).chord(1438, FULL, QV).text(),
    ]
    rows = [("1", E(480).chord(0).text()), ("151", E(800).chord(0).text()),
            ("152", E(640).chord(0).text())]
    rows += [("2", t) for t in two] + [("3", t) for t in three] + [("4", t) for t in four]
    return rows


def silent(span):
    return chord_hits([], span).replace(" 32 01 ", " 32 00 ")


def final_chord():
    return E(1944).chord(0, offsets=(0, 5, 11, 19, 24)).text()


def no_chord_final():
    return E(1920).chord(0, 0x01, offsets=(0, 29, 66, 110, 160)).text()


def ballad_swing_rhythms():
    rows = [("0", final_chord())] + pre_comping()
    for code, span in (("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        rows.append((code + "n", silent(span)))
    return rows


# --- double-time block comping -------------------------------------------------

def block_hits(hits, span):
    events, now = [], 0
    for start, length, voices, velocity, release in hits:
        events += [(start, 0x90, [v, "%02X" % velocity]) for v in voices]
        events += [(start + length, 0x80, [v, "%02X" % release]) for v in voices]
        now = start + length
    if now < span:
        events += [(now, 0x90, ["q1", "01"]), (span, 0x80, ["q1", "00"])]
    return write(events, RUNNING)


PAIR = [[(0, 720, "m")]] * 3 + [
    [(0, 360, "m"), (400, 320, "q")], [(0, 200, "m"), (240, 480, "q")],
    [(0, 440, "m"), (480, 240, "same")], [(0, 40, "m"), (400, 320, "q")],
    [(0, 360, "m"), (400, 40, "q")], [(0, 80, "m"), (400, 80, "q")]]
DOUBLE = {
    "2": [[(0, 960, "m")]] * 3 + [[(0, 360, "m"), (400, 560, "q")]] * 2 +
         [[(0, 600, "m"), (640, 320, "q")]] * 2 + [
         [(0, 80, "m"), (400, 560, "q")], [(0, 80, "m"), (640, 320, "q")],
         [(0, 80, "m"), (400, 80, "same"), (640, 320, "q")],
         [(0, 80, "m"), (400, 80, "q"), (880, 80, "q1")]],
    "3": [[(0, 680, "m"), (720, 720, "q")], [(0, 920, "m"), (960, 480, "q")],
          [(0, 840, "m"), (880, 560, "q")], [(0, 1080, "m"), (1120, 320, "q")],
          [(0, 600, "m"), (640, 800, "q")], [(0, 360, "m"), (400, 1040, "q")],
          [(0, 840, "m"), (880, 80, "same"), (1120, 320, "q")],
          [(0, 360, "m"), (400, 80, "same"), (640, 800, "q")],
          [(0, 360, "m"), (400, 80, "same"), (720, 720, "q")],
          [(160, 80, "m"), (480, 360, "same"), (880, 560, "q")],
          [(0, 80, "m"), (400, 440, "q"), (880, 80, "q")],
          [(0, 80, "m"), (400, 80, "same"), (880, 560, "q")]],
    "4": [[(0, 920, "m"), (960, 960, "q")]] * 3 + [[(0, 840, "m"), (880, 1040, "q")]] * 2 + [
          [(0, 1080, "m"), (1120, 800, "q")],
          [(0, 840, "m"), (880, 80, "same"), (1120, 800, "q")],
          [(0, 360, "m"), (400, 80, "same"), (720, 720, "q"), (1600, 320, "q")],
          [(160, 80, "m"), (480, 360, "same"), (880, 1040, "q")],
          [(0, 80, "m"), (400, 440, "q"), (880, 80, "q"), (1360, 560, "m")],
          [(0, 80, "m"), (400, 80, "same"), (880, 1040, "q")],
          [(0, 840, "m"), (880, 80, "q"), (1200, 720, "q")],
          [(0, 840, "m"), (880, 80, "q"), (1360, 80, "q")]],
}


def double_block(figure, span):
    hits = []
    for start, length, which in figure:
        if which == "q1":
            hits.append((start, length, ["q1"], 0x64, 0))
            continue
        voices = QV if which == "q" else M
        hits.append((start, length, voices, 0x64, 0x40 if which == "same" else 0))
    return block_hits(hits, span)


def double_time_feel_rhythms():
    rows = [("0", final_chord()), ("0n", no_chord_final())]
    for code, text in pre_comping():
        rows.append(("p" + code, text))
    rows.append(("1", E(480).chord(0).text()))
    rows += [("151", double_block(f, 720)) for f in PAIR]
    rows += [("152", double_block(f, 720)) for f in PAIR]
    for code in ("2", "3", "4"):
        rows += [(code, double_block(f, int(code) * 480)) for f in DOUBLE[code]]
    for pre, spans in (("p", (480, 800, 640, 960, 1440, 1920)), ("", (480, 720, 720, 960, 1440,
                                                                      1920))):
        for code, span in zip(("1", "151", "152", "2", "3", "4"), spans):
            rows.append((pre + code + "n", silent(span)))
    return rows


# --- bass ----------------------------------------------------------------------

from midi_text import legato_line  # noqa: E402

FIFTH = {"root": 0x24, "root5": 0x1F, "root#5": 0x20, "rootb5": 0x1E}
R18, R24 = 0x18, 0x24
GROUPS = ["n", "root", "root#5", "root5", "rootb5"]


def line(notes, velocity=0x64):
    """notes: (pitch, length[, velocity]) legato from the beat."""
    return legato_line([("R%02X" % n[0], n[1], n[2] if len(n) > 2 else velocity) for n in notes],
                       sum(n[1] for n in notes))


def silence(span):
    return legato_line([("24", span, 0)], span)


def ballad_swing_figures(group, code):
    """Half notes on the root around C1, its octave and the group's fifth
    (the octave for "root"), with the swung pick-up before beat 3."""
    f = FIFTH[group]
    if code == "2":
        if group == "root5":
            return [[(R18, 960)], [(R24, 960)], [(R18, 800), (R18, 160)], [(R18, 800), (f, 160)],
                    [(R18, 480), (f, 480)]]
        return [[(R18, 960)], [(R18, 800), (R18, 160)]]
    if code == "3":
        return [[(R18, 800), (f, 640)], [(R18, 1440)], [(R18, 960), (f, 480, 0x65)],
                [(R18, 960), (R24, 480, 0x65)], [(R18, 800), (R18, 160), (f, 480)],
                [(R18, 800), (R18, 160), (R24, 480)]]
    four = [[(R18, 960), (f, 960)], [(R18, 960), (R24, 960)], [(R24, 960), (f, 960)],
            [(R18, 960), (f, 480), (R24, 480)], [(R18, 800), (R18, 160), (f, 960)],
            [(R18, 960), (f, 800), (R18, 160)]]
    if group == "root":
        four = [four[0], four[2], four[3], four[4], four[5]]
    return four


def ballad_swing_lines():
    rows = [("0", "00 91 R18 64 8F 00 81 R18 00")]
    for code, span in (("1", 480), ("151", 800), ("152", 640), ("2", 960), ("3", 1440),
                       ("4", 1920)):
        for group in GROUPS:
            if group == "n":
                rows.append((code + "n", silence(span)))
            elif code in ("1", "151", "152"):
                rows.append((code + group, line([(R18, span)])))
            else:
                rows += [(code + group, line(n)) for n in ballad_swing_figures(group, code)]
    return rows


def pre_double_lines(group, code):
    f = FIFTH[group]
    if code == "2":
        if group == "root5":
            return [[(R18, 960)]] * 2 + [[(R18, 800), (R18, 160)]] * 2 + [[(R18, 480), (f, 480)]]
        return [[(R18, 960)], [(R18, 800), (R18, 160)]]
    if code == "3":
        return [[(R18, 1440)]] + [[(R18, 960), (f, 480, 0x65)]] * 2 + \
            [[(R18, 800), (R18, 160), (f, 480)]] * 2 + [[(R18, 800), (f, 640)]]
    last = [(R18, 960), (R24, 480), (R18, 480)] if group == "root" else \
        [(R18, 960), (f, 480), (R24, 480)]
    four = [[(R18, 960), (f, 960)], [(R24, 960), (R18, 960)], [(R18, 960), (R18, 960)],
            [(R18, 800), (R18, 160), (f, 960)], [(R18, 960), (f, 800), (R18, 160)], last]
    if group == "root":
        del four[2]
    return four


def overlap_line(notes, span):
    """notes: (start, length, pitch, velocity) in order; where a note starts
    as the one before it ends, the new note-on comes first (a repeated pitch
    is released first)."""
    events, pending_off = [], None
    for start, length, pitch, velocity in notes:
        key = "R%02X" % pitch
        if pending_off is not None and pending_off[0] < start:
            events.append((pending_off[0], 0x81, [pending_off[1], "00"]))
            pending_off = None
        if pending_off is not None and pending_off[1] == key:
            # the same note again: let it go first, or the new stroke is cut
            events.append((start, 0x81, [key, "00"]))
            pending_off = None
        events.append((start, 0x91, [key, "%02X" % velocity]))
        if pending_off is not None:
            events.append((start, 0x81, [pending_off[1], "00"]))
        pending_off = (start + length, key)
    events.append((pending_off[0], 0x81, [pending_off[1], "00"]))
    if pending_off[0] != span:
        raise ValueError("line lasts %d, span %d" % (pending_off[0], span))
    return write(events, ALWAYS)


def beat_figures(note, other, next_note, last):
    """Ways to fill one beat that starts on `note` (notes as (start, len, pitch))."""
    out = []
    if next_note != note:
        out.append([(0, 480, note)])
        out.append([(0, 360, note), (400, 80, note)])
        out.append([(0, 200, note), (240, 240, note)])
        if other != next_note or last:
            out.append([(0, 240, note), (240, 240, other)])
    else:
        out.append([(0, 440, note)])
        out.append([(0, 200, note), (240, 200, note)])
    return out


def double_lines(group, beats, count):
    """Root (C2 or C3) on beats 1 and 3, the fifth above or below on 2 and 4
    (for "root" the root in either octave), each beat a quarter, two
    eighths, a skip on the swung sixteenth or a repeated half beat; a note
    repeated at once leaves a 40-tick breath before it."""
    f = FIFTH[group]
    fifths = [f + 12, f] if group != "root" else [0x30, 0x24]
    roots = [0x24, 0x30]
    skeletons = []
    for r1 in roots:
        for f1 in fifths:
            for r2 in roots:
                for f2 in fifths:
                    skeletons.append([r1, f1, r2, f2][:beats])
    skeletons = list(dict.fromkeys(tuple(s) for s in skeletons))
    lines, seen = [], set()
    for ornaments in range(0, beats + 1):
        for skel in skeletons:
            for combo in combos(skel, ornaments):
                if combo in seen:
                    continue
                seen.add(combo)
                lines.append(combo)
                if len(lines) == count:
                    return lines
    raise ValueError("not enough double-time lines for %s" % group)


def combos(skel, ornaments):
    """Lines over a skeleton with exactly `ornaments` beats not plain."""
    beats = len(skel)
    choices = []
    for b, note in enumerate(skel):
        nxt = skel[b + 1] if b + 1 < beats else None
        other = skel[b + 1] if nxt is not None else skel[0]
        if other == note:
            other = 0x24 if note != 0x24 else 0x30
        choices.append(beat_figures(note, other, nxt, nxt is None))
    out = []

    def walk(b, acc, fancy):
        if b == beats:
            if fancy == ornaments:
                out.append(tuple(acc))
            return
        for i, fig in enumerate(choices[b]):
            extra = 1 if i else 0
            if fancy + extra > ornaments:
                continue
            walk(b + 1, acc + [(b * 480 + s, n, p) for s, n, p in fig], fancy + extra)
    walk(0, [], 0)
    return out


def velocity_of(pitch, beat_start):
    return 0x64 if pitch in (0x24, 0x30, 0x18) else 0x65


def double_text(notes, span):
    return overlap_line([(s, n, p, velocity_of(p, s)) for s, n, p in notes], span)


# C2, G2 with its skip on the sixteenth before beat 3, C2, G2.
SKIP_BEFORE_THREE = ((0, 480, 0x24), (480, 360, 0x2B), (880, 80, 0x2B), (960, 480, 0x24),
                     (1440, 480, 0x2B))
DOUBLE_COUNTS = {"root": {2: 7, 3: 10, 4: 12}, "other": {2: 10, 3: 12, 4: 18}}


def double_time_feel_lines():
    rows = [("0", "00 91 R18 64 8F 00 81 R18 00")]
    for pre in ("p", ""):
        spans = (480, 800, 640) if pre else (480, 720, 720)
        for code, span in zip(("1", "151", "152"), spans):
            for group in GROUPS:
                rows.append((pre + code + group, silence(span) if group == "n" else
                             line([(R18, span)])))
        for beats in (2, 3, 4):
            code = str(beats)
            for group in GROUPS:
                key = pre + code + group
                if group == "n":
                    rows.append((key, silence(beats * 480)))
                elif pre:
                    rows += [(key, line(n)) for n in pre_double_lines(group, code)]
                else:
                    count = DOUBLE_COUNTS["root" if group == "root" else "other"][beats]
                    base = double_lines("root5" if group != "root" else "root", beats, count)
                    if beats == 4 and group != "root":
                        base[1] = SKIP_BEFORE_THREE
                    moved = [[(s, n, move_fifth(p, group)) for s, n, p in l] for l in base]
                    rows += [(key, double_text(l, beats * 480)) for l in moved]
    return rows


def move_fifth(pitch, group):
    if group in ("root#5", "rootb5") and pitch % 12 == 7:
        return pitch + (1 if group == "root#5" else -1)
    return pitch


# --- drums -------------------------------------------------------------------

HTOM = 0x32


def ballad_bar(beats, claps=(), floor=(0x46, 0x45), extra=(), pedal=True):
    """Soft bass drum and low floor tom on every beat, hi-hat on 2 and 4,
    hand claps (160 ticks) on swung eighths."""
    strokes = []
    for b in range(beats):
        strokes += [(b * 480, 480, KICK, 0x19), (b * 480, 480, FLOOR, floor[b % len(floor)])]
        if b % 2 and pedal:
            strokes.append((b * 480, 480, PEDAL, 0x32))
    strokes += [(t, 160, CLAP, 0x32) for t in claps]
    strokes += list(extra)
    return drum_bar(strokes, beats * 480)


def ballad_swing_grooves():
    first = lambda b: [(0, b * 480, CRASH, 0x3C)]
    last = lambda b: [(b * 480 - 480, 480, OPEN, 0x3C), (b * 480 - 160, 160, CRASH, 0x41)]
    rows = [("24first", ballad_bar(2, extra=first(2)))]
    rows += [("24middle", ballad_bar(2, c)) for c in ((), (320,), (800,))]
    rows.append(("24last", last_bar(2)))
    rows.append(("34first", ballad_bar(3, extra=first(3))))
    rows += [("34middle", ballad_bar(3, c)) for c in ((), (320,), (800,), (1280,), (320, 1280),
                                                      (800, 1280))]
    rows.append(("34last", last_bar(3)))
    rows.append(("44first", ballad_bar(4, extra=first(4))))
    rows += [("44middle", ballad_bar(4))] * 3
    rows += [("44middle", ballad_bar(4, c)) for c in ((320,), (800,), (1280,), (1760,),
                                                      (320, 1280), (800, 1760), (320, 1760),
                                                      (800, 1280))]
    rows.append(("44last", last_bar(4)))
    return rows


def last_bar(beats):
    """The section's last bar: the open hi-hat on its last beat, a clap on
    the swung eighth before it and the crash anticipating the next section."""
    end = beats * 480
    strokes = []
    for b in range(beats):
        strokes += [(b * 480, 480, KICK, 0x19), (b * 480, 480, FLOOR, (0x46, 0x45)[b % 2])]
        if b % 2 and b != beats - 1:
            strokes.append((b * 480, 480, PEDAL, 0x32))
    strokes += [(end - 480, 480, OPEN, 0x3C), (end - 800, 160, CLAP, 0x32),
                (end - 160, 160, CRASH, 0x41)]
    return drum_bar(strokes, end)


def double_bar(beats, claps=(640, 1120), toms=(), crash=None, floor=(0x3C, 0x3B)):
    """Double time: bass drum and floor tom every eighth, the hi-hat on the
    off-beat eighths (the double-time 2 and 4), claps on swung sixteenths."""
    strokes = []
    for e in range(beats * 2):
        strokes += [(e * 240, 240, KICK, 0x19), (e * 240, 240, FLOOR, floor[e % 2])]
        if e % 2:
            strokes.append((e * 240, 240, PEDAL, 0x32))
    strokes += [(t, 80, CLAP, 0x32) for t in claps if t < beats * 480]
    strokes += [(t, 80, HTOM, v) for t, v in toms]
    if crash is not None:
        strokes.append((crash, beats * 480 - crash, CRASH, 0x3C))
    return drum_bar(strokes, beats * 480)


def double_time_feel_grooves():
    rows = [("p" + k, t) for k, t in ballad_swing_grooves()]
    rows.append(("24first", double_bar(2, (640,), crash=0)))
    rows += [("24middle", double_bar(2, c)) for c in ((640,), (160,), (400,), (160, 640),
                                                      (400, 880), (640, 880), (160, 400))]
    rows += [("24last", double_bar(2, c, t)) for c, t in (
        ((640,), ((880, 0x40),)), ((160,), ((720, 0x3C), (880, 0x46))),
        ((), ((400, 0x3C), (640, 0x42), (880, 0x48))), ((400,), ((640, 0x40), (880, 0x46))))]
    rows.append(("34first", double_bar(3, (640, 1120), crash=0)))
    rows += [("34middle", double_bar(3, c)) for c in (
        (640, 1120), (160, 640), (640,), (1120,), (400, 1120), (160, 880), (640, 1360),
        (400, 880, 1360), (160, 1120), (880, 1360))]
    rows += [("34last", double_bar(3, c, t)) for c, t in (
        ((640,), ((1120, 0x40), (1360, 0x46))), ((160, 640), ((1360, 0x48),)),
        ((), ((880, 0x3C), (1120, 0x42), (1360, 0x48))), ((400,), ((1200, 0x40), (1360, 0x46))))]
    rows.append(("44first", double_bar(4, (640, 1120), crash=0)))
    rows += [("44middle", double_bar(4, c)) for c in (
        (640, 1120), (640, 1120, 1600), (160, 640, 1120), (640,), (1120, 1600), (400, 1120),
        (640, 1360), (160, 1120, 1840), (640, 880, 1600), (400, 1120, 1600))]
    rows += [("44last", double_bar(4, c, t)) for c, t in (
        ((640, 1120), ((1600, 0x40), (1840, 0x46))), ((640,), ((1360, 0x3C), (1600, 0x42),
                                                            (1840, 0x48))),
        ((160, 1120), ((1840, 0x4A),)), ((640, 1120), ((1440, 0x40), (1680, 0x44), (1840, 0x48))))]
    return rows
