"""Guitar Trio comping: strummed chords.

Each stroke is a strum from the lowest voice up (m1 first, then 7, 4, 5 and
4 ticks apart) so that the top voice lands on the beat or on its swung
upbeat; the chord is let go together. The harmony pickup is 320 ticks, so
an entry's tick 160 is the beat and a stroke landing at tick 20 anticipates
it. Figures are built beat by beat from four choices (rest, a stroke on the
beat, a stroke on the swung upbeat, both), short (a swung eighth) or ringing
to the next stroke, and spread over each list so neighbours differ. The
commonest figures, the plain "four on the floor" and 2-and-4 strokes, stand
more than once.

Flavours on top: sixteen figures slide into their first stroke from a
semitone below (pitch bend down just before the strum, back to centre on
the next beat: 160 ticks after it lands), a few strike the top voice alone at
127 a swung eighth before the strum, and four-beat figures may change to the
second voicing from beat 3 on. Gaps after the last stroke are filled by a
silent C3.
"""

import itertools
import math

from midi_text import SAME_TICK, silent_note, write

B = 160
M = ["m1", "m2", "m3", "m4", "m5"]
QV = ["q1", "q2", "q3", "q4", "q5"]
STRUM = [0, 7, 11, 16, 20]


def encode(strokes, span, bend=None, lead=None):
    """strokes: (land, length, voices, velocity) in pattern time; `bend`: the
    tick the slide starts (the strum right after it); `lead`: a single top
    note at 127 (start, length) before the first stroke."""
    events = []  # (tick, order, tokens)
    if bend is not None:
        land = bend + 20
        events.append((bend, 0, ["E0", "00", "20"]))
        events.append(((land // 160 + 1) * 160, 0, ["E0", "00", "40"]))
    if lead is not None:
        start, length = lead
        events.append((start, 2, ["90", M[-1], "7F"]))
        events.append((start + length, 1, ["80", M[-1], "00"]))
    for land, length, voices, velocity in strokes:
        first = land - 20
        for i, v in enumerate(voices):
            events.append((first + STRUM[i], 2, ["90", v, "%02X" % velocity]))
        for v in voices:
            events.append((land + length, 1, ["80", v, "00"]))
    events.sort(key=lambda e: (e[0], e[1]))
    # a pitch bend always spells out its status
    ordered = [(tick, int(toks[0], 16), toks[1:], toks[0] == "E0") for tick, _, toks in events]
    now = ordered[-1][0] if ordered else 0
    if now > span:
        raise ValueError("figure runs past its span")
    if now < span:
        ordered += [(now, 0x90, ["30", "01"]), (span, 0x80, ["30", "00"])]
    return write(ordered, SAME_TICK)


def figure_strokes(choice, beats, span, second_from=None, anticipate=False):
    """Per beat: 0 rest, 1 stroke on the beat, 2 on the upbeat, 3 both; odd
    choices ring to the next stroke, the others are short."""
    lands = []
    for b, c in enumerate(choice):
        base = B + b * 480
        if c in (1, 3):
            lands.append(base)
        if c in (2, 3):
            lands.append(base + 320)
    if anticipate and lands and lands[0] == B:
        lands[0] = 20
    # the last upbeat of the chord belongs to the next chord's anticipation
    lands = [land for land in lands if land + 160 <= span]
    strokes = []
    for i, land in enumerate(lands):
        nxt = lands[i + 1] - 20 if i + 1 < len(lands) else span
        ring = choice[min((land - B) // 480, beats - 1)] % 2 == 1 if land >= B else True
        length = max(20, min(nxt - land, 320 if not ring else nxt - land))
        length = min(length, span - land)
        voices = QV if second_from is not None and land - B >= second_from else M
        velocity = 0x6E if (land - B) % 960 == 480 else 0x64
        strokes.append((land, length, voices, velocity))
    return strokes


def candidates(beats):
    span = beats * 480
    out = []
    for choice in itertools.product(range(4), repeat=beats):
        strokes = sum(1 for c in choice for _ in range({0: 0, 1: 1, 2: 1, 3: 2}[c]))
        if choice[0] == 0 or strokes > beats + 1 or strokes < max(1, beats - 2):
            continue
        out.append(choice)
    return out


def trio_rows():
    rows = [("0", encode([(B, 2720, M, 0x64)], 2880))]
    rows.append(("1", encode([(B, 320, M, 0x64)], 480)))
    rows.append(("1n", silent(480)))
    rows += [("151", encode([(B, 800, M, 0x64)], 960)), ("151", encode([(B, 160, M, 0x6E)], 960))]
    rows.append(("151n", silent(960)))
    rows += [("152", encode([(20, 460, M, 0x64)], 480)), ("152", encode([(20, 160, M, 0x6E)], 480))]
    rows.append(("152n", silent(480)))
    plan = {2: (26, 19, 4), 3: (52, 43, 6), 4: (73, 71, 6)}
    for beats, (count, distinct, bends) in plan.items():
        rows += [(str(beats), t) for t in code_rows(beats, count, distinct, bends)]
        rows.append((str(beats) + "n", silent(beats * 480)))
    return rows


def code_rows(beats, count, distinct, bends):
    span = beats * 480
    cands = candidates(beats)
    plain = encode(figure_strokes((1,) * beats, beats, span), span)
    backbeat = encode(figure_strokes(tuple(1 if b % 2 else 2 for b in range(beats)), beats, span),
                      span)
    texts, seen = [plain, backbeat], {plain, backbeat}
    i, n, bent = 0, 0, 0
    # a stride prime to the number of figures, so that every one comes round
    stride = next(s for s in (7, 11, 13) if math.gcd(s, len(cands)) == 1)
    while len(texts) < distinct and i < 40 * len(cands):
        choice = cands[(i * stride) % len(cands)]
        i += 1
        kind = n % 6
        n += 1
        second = 960 if beats == 4 and kind in (2, 5) else None
        strokes = figure_strokes(choice, beats, span, second, anticipate=kind == 3)
        bend = lead = None
        if kind == 1 and bent < bends:
            bend = strokes[0][0] - 20
        if kind == 4 and strokes[0][0] >= B:
            lead = (0, 140)
        try:
            text = encode(strokes, span, bend=bend, lead=lead)
        except ValueError:
            continue
        if text in seen:
            continue
        bent += bend is not None
        seen.add(text)
        texts.append(text)
    # the strokes on every beat weigh most, then the upbeat-and-backbeat figure
    if len(texts) < distinct:
        raise ValueError("only %d distinct %d-beat figures" % (len(texts), beats))
    extra = count - len(texts)
    return texts + [plain] * ((extra + 1) // 2) + [backbeat] * (extra // 2)


def silent(span):
    return silent_note(span, 1, "32")
