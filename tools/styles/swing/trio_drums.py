"""Guitar Trio drums: the ride figure played on the Hi Bongo note over a
feathered bass drum and the hi-hat on 2 and 4, brushes-light snare comping.

The basic figure: Hi Bongo 70 on beats 1 and 3 (a beat long), 77 and 78 on 2
and 4 (320 ticks) each followed by a 160-tick skip at 45 on its swung upbeat;
bass drum 28 on every beat; pedal hi-hat 60 on 2 and 4. Every bar but three
comps on the snare: 160-tick strokes (76 to 115) on beats or swung upbeats,
or a drag (two 60-tick ghost strokes at +320 and +400) into an accent on the
next beat. Variations move a skip to after beat 1 or 3, add a bongo accent
or let the bongo ring 640 over the next beat; a section's last bar ends with
a crash and bass-drum accent on beat 4 or its upbeat; first bars of 3/4 and
4/4 leave beat 1 to the crash of the bar before.

Bars are chosen from the combinations of those choices in a fixed order and
spread over the list, so neighbouring alternatives differ.
"""

from midi_text import drum_bar

KICK, SNARE, PEDAL, CRASH, BONGO = 0x23, 0x26, 0x2C, 0x31, 0x3C


def bongo(beats, skips_after=None, accent=None, ring=None, skip_beat_one=False):
    skips_after = [b for b in range(1, beats, 2)] if skips_after is None else skips_after
    out = []
    for b in range(beats):
        t = b * 480
        if ring is not None and b == ring + 1:
            continue
        v = (0x46 if b % 2 == 0 else 0x4D + (b // 2) % 2)
        if b == 0 and skip_beat_one:
            continue
        if accent == b:
            v = 0x55
        if ring == b:
            out.append((t, 640, BONGO, v))
        elif b in skips_after:
            out.append((t, 320, BONGO, v))
            out.append((t + 320, 160, BONGO, 0x2D + (b // 2) % 2))
        else:
            out.append((t, 480, BONGO, v))
    return out


def base(beats, silent_one=False):
    strokes = [(b * 480, 480, KICK, 0x1C) for b in range(beats)]
    if silent_one:
        strokes[0] = (0, 480, KICK, 0x01)
    strokes += [(b * 480, 480, PEDAL, 0x3C) for b in range(1, beats, 2)]
    return strokes


SNARE_CELLS = [
    [(0, 0x52), (800, 0x6F)], [(800, 0x5A)], [(320, 0x50), (1280, 0x60)], [(1760, 0x58)],
    [(960, 0x4C), (1760, 0x62)], [(320, 0x54)], [("drag", 960, 0x5C)], [(800, 0x4E), (1440, 0x56)],
    [(0, 0x4C), ("drag", 1440, 0x62)], [(1280, 0x6A)], [(320, 0x58), (800, 0x64), (1760, 0x70)],
    [("drag", 480, 0x58), (1280, 0x54)], [(480, 0x4E)], [(1440, 0x5A), (1760, 0x73)],
]
KICK_ACCENTS = [None, (1760, 0x50), (800, 0x48), (1280, 0x58), (320, 0x45)]
RIDE_VARIANTS = [dict(), dict(skips_after=[0, 3]), dict(accent=2), dict(ring=1),
                 dict(skips_after=[1, 2])]


def snare_strokes(cell, beats):
    out = []
    for item in cell:
        if item[0] == "drag":
            _, at, v = item
            if at >= beats * 480 or at < 480:
                continue
            out += [(at - 160, 60, SNARE, 0x28), (at - 80, 60, SNARE, 0x34), (at, 160, SNARE, v)]
        elif item[0] < beats * 480:
            out.append((item[0], 160, SNARE, item[1]))
    return out


def bar(beats, snare, ride, kick=None, crash=None, first=False, voices=()):
    """`voices`: drums that take the comping strokes in turn in place of the
    snare (None keeps it), the drag's ghost strokes aside."""
    strokes = base(beats, silent_one=first and beats > 2)
    ride = dict(ride)
    if ride.get("ring") is not None and ride["ring"] + 1 >= beats:
        ride.pop("ring")
    if "skips_after" in ride:
        ride["skips_after"] = [b for b in ride["skips_after"] if b < beats]
    strokes += bongo(beats, skip_beat_one=first and beats > 2, **ride)
    comping = snare_strokes(snare, beats)
    accents = [i for i, c in enumerate(comping) if c[1] == 160]
    for i, drum in zip(accents, voices):
        if drum is not None:
            comping[i] = comping[i][:2] + (drum,) + comping[i][3:]
    strokes += comping
    if kick is not None and kick[0] < beats * 480:
        at = kick[0]
        strokes = [s for s in strokes if not (s[2] == KICK and s[0] <= at < s[0] + s[1])]
        strokes.append((at, 160, KICK, kick[1]))
    if crash is not None:
        at, v, kv = crash
        strokes = [s for s in strokes if not (s[2] == KICK and s[0] <= at < s[0] + s[1])]
        strokes += [(at, beats * 480 - at, CRASH, v), (at, min(160, beats * 480 - at), KICK, kv)]
    return drum_bar(strokes, beats * 480)


def spread(beats, count, start=0, with_snare=True, exclude=(), **kw):
    """`count` distinct bars from the combinations, taken at a stride."""
    combos = [(s, r, k) for k in range(len(KICK_ACCENTS)) for r in range(len(RIDE_VARIANTS))
              for s in range(len(SNARE_CELLS))]
    out, seen, i = [], set(exclude), start
    stride = 11  # prime to the number of combinations, so every one comes round
    for _ in range(len(combos)):
        if len(out) == count:
            break
        s, r, k = combos[i % len(combos)]
        i += stride
        cell = SNARE_CELLS[s] if with_snare else []
        try:
            text = bar(beats, cell, RIDE_VARIANTS[r], KICK_ACCENTS[k], **kw)
        except ValueError:  # two strokes of one drum at once: not a playable bar
            continue
        if text in seen or (with_snare and not snare_strokes(cell, beats)):
            continue
        seen.add(text)
        out.append(text)
    if len(out) < count:
        raise ValueError("only %d distinct %d-beat bars" % (len(out), beats))
    return out


def trio_grooves():
    rows = []
    head2 = bar(2, SNARE_CELLS[0], {})
    middle2 = [head2] + spread(2, 11, start=3, exclude=[head2]) + \
        [bar(2, [], {}), bar(2, [], RIDE_VARIANTS[1])]
    rows += [("24first", t) for t in middle2[:4]]
    rows += [("24middle", t) for t in middle2]
    rows += [("24last", t) for t in [bar(2, [(320, 0x5A)], {}, crash=(800, 0x3A, 0x5C)),
                                     bar(2, [("drag", 480, 0x60)], {}, kick=(800, 0x60)),
                                     bar(2, [], {}, crash=(480, 0x34, 0x58))]]
    rows += [("34first", bar(3, c, {}, crash=(0, v, k), first=True)) for c, v, k in (
        ([(800, 0x5A)], 0x3A, 0x55), ([(1280, 0x5E)], 0x3C, 0x57), ([], 0x3E, 0x59))]
    head3 = bar(3, SNARE_CELLS[1], {})
    rows += [("34middle", head3)] + [("34middle", t) for t in spread(3, 22, start=5,
                                                                     exclude=[head3])]
    rows += [("34last", t) for t in [
        bar(3, [(320, 0x5C), (960, 0x64)], {}, crash=(1280, 0x36, 0x62)),
        bar(3, [("drag", 960, 0x62)], {}, crash=(960, 0x30, 0x5E)),
        bar(3, [(800, 0x56), (1280, 0x66)], RIDE_VARIANTS[2]),
        bar(3, [(0, 0x50), ("drag", 1440, 0x60), (1280, 0x6C)], {}, kick=(1280, 0x64)),
        bar(3, [(320, 0x58), (800, 0x60)], {}, crash=(800, 0x2E, 0x5A)),
        bar(3, [(480, 0x54), (1280, 0x6E)], RIDE_VARIANTS[1], crash=(1280, 0x38, 0x68))]]
    rows += [("44first", bar(4, c, {}, first=True)) for c in (
        [(800, 0x5A)], [(1280, 0x5E)], [(320, 0x50), (1760, 0x60)], [("drag", 960, 0x5C)],
        [(1440, 0x58)])]
    head4 = bar(4, SNARE_CELLS[0], {})
    rows += [("44middle", head4)] + [("44middle", t) for t in spread(4, 31, start=1,
                                                                     exclude=[head4])]
    rows += [("44last", t) for t in [
        bar(4, [(1280, 0x60)], {}, crash=(1440, 0x3A, 0x64)),
        bar(4, [(320, 0x54), (960, 0x5E)], {}, crash=(1760, 0x3C, 0x66)),
        bar(4, [("drag", 1440, 0x64)], {}, crash=(1440, 0x34, 0x60)),
        bar(4, [(800, 0x58), (1280, 0x62)], RIDE_VARIANTS[2], crash=(1760, 0x3E, 0x6A)),
        bar(4, [(0, 0x50), (1280, 0x66)], RIDE_VARIANTS[1], crash=(1440, 0x36, 0x62)),
        bar(4, [(480, 0x56), ("drag", 1440, 0x63)], {}, crash=(1760, 0x30, 0x5C))]]
    return rows
