"""Up Tempo Swing 2 and Medium Up Swing 2: two faces of the comping and the
drums, one for the head choruses (the "p" set) and one for the solos.

Comping (pickup 320: an entry's tick 160 is the beat): block chords on beats
and swung upbeats. In the head the pianist holds chords (longer than a swung
eighth, a second voicing from beat 3 on in some bars); under the solos he
stabs (160 or 320 ticks), often answering with the second voicing.
Figures come from the combinations of strokes in a fixed order, spread over
each list; the basic head figures stand more than once. Medium Up Swing 2
also plays partial voicings: the three lower notes of the chord, or the
three upper notes of the second voicing. The touch is the swing comping's
(comping.py): a push or an upbeat strongest, 2 and 4 next, 1 and 3 lighter,
long chords lighter still, the inner voices under the bottom and the top.

Drums: the solos play the trio's Hi Bongo grooves with snare comping; the
heads play the bare ride figure first and most often, with light snare in
about half of the bars.
"""

import itertools

from comping import INNER_UNDER, hit_velocity
from midi_text import chord_hits
from trio_drums import bar, spread, RIDE_VARIANTS, KICK_ACCENTS, SNARE_CELLS

B = 160
M = ["m1", "m2", "m3", "m4", "m5"]
QV = ["q1", "q2", "q3", "q4", "q5"]
STARTS = [-160, 0, 320, 480, 800, 960, 1280, 1440]


def figures(beats, long_hits, second=True):
    """Hit lists (start after the beat, length, voicing) for one chord."""
    end = beats * 480 - 160
    starts = [s for s in STARTS if s < end]
    out = []
    for n in (1, 2, 3):
        for combo in itertools.combinations(starts, n):
            if combo[0] not in (-160, 0, 320):
                continue
            for lengths in itertools.product((160, 320, None), repeat=n):
                hits, ok = [], True
                for i, (s, length) in enumerate(zip(combo, lengths)):
                    nxt = combo[i + 1] if i + 1 < n else end
                    length = nxt - s if length is None else length
                    if length > nxt - s or length <= 0:
                        ok = False
                        break
                    hits.append((s, length))
                if not ok:
                    continue
                held = any(length > 320 for _, length in hits)
                if held != long_hits:
                    continue
                out.append(hits)
    return out


def voiced(hits, beats, second, partial=None):
    out = []
    for s, length in hits:
        voices = QV if second and beats == 4 and s >= 800 else M
        if partial == "low" and voices is M:
            voices = M[:3]
        if partial == "high" and voices is QV:
            voices = QV[2:]
        accent = hit_velocity(s, length)
        out.append((B + s, length, voices,
                    [accent if v[1] in "15" else accent - INNER_UNDER for v in voices]))
    return out


def pick(beats, count, distinct, long_hits, head_copies, start, partials=False):
    """`count` entries, `distinct` of them different, the first standing
    `head_copies` times."""
    span = beats * 480
    cands = figures(beats, long_hits)
    texts, seen, i = [], set(), start
    stride = next(p for p in (37, 41, 43, 47) if len(cands) % p)
    while len(texts) < distinct:
        if i > start + 50 * len(cands):
            raise ValueError("not enough %d-beat figures" % beats)
        hits = cands[(i * stride) % len(cands)]
        k = i
        i += 1
        partial = None
        if partials and k % 5 == 3:
            partial = "low" if k % 2 else "high"
        text = chord_hits(voiced(hits, beats, second=k % 3 != 0, partial=partial), span)
        if text in seen:
            continue
        seen.add(text)
        texts.append(text)
    out = [texts[0]] * head_copies + texts[1:]
    rest = texts[1:] or texts
    while len(out) < count:  # the repeats weigh the figures in turn
        out.append(rest[len(out) % len(rest)])
    return out[:count]


DT_ONE = ("81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 82 40 80 m1 00 00 m2 00 00 m3 00 "
          "00 m4 00 00 m5 00")


def shared_rows():
    """The one-beat, split-beat and final entries of the fast swing comping."""
    from up_tempo import up_comping_rows
    rows = [r for r in up_comping_rows("DT") if r[0] in ("0", "1", "151", "152")]
    return rows


def silent(span):
    return chord_hits([], span).replace(" 32 01 ", " 32 00 ")


SPAN = {"1": 480, "151": 960, "152": 480, "2": 960, "3": 1440, "4": 1920}


def up2_comping(style):
    shared = shared_rows()
    rows = [r for r in shared if r[0] == "0"]
    plain = {"UT2": {2: (17, 5), 3: (30, 16), 4: (32, 30)},
             "MU2": {2: (21, 9), 3: (35, 33), 4: (49, 48)}}[style]
    head = {"UT2": {2: (20, 6), 3: (22, 16), 4: (24, 24)},
            "MU2": {2: (20, 6), 3: (26, 20), 4: (31, 31)}}[style]
    seed = 0 if style == "UT2" else 11
    for prefix, table, long_hits in (("", plain, False), ("p", head, True)):
        rows += [(prefix + k, t) for k, t in shared if k != "0"]
        for beats in (2, 3, 4):
            count, distinct = table[beats]
            copies = count - distinct + 1 if count > distinct else 1
            # the head's two-beat list is one for both styles
            s = 0 if (prefix == "p" and beats == 2) else seed + beats
            figs = pick(beats, count, distinct, long_hits, min(copies, 4), s,
                        partials=style == "MU2" and prefix == "")
            rows += [(prefix + str(beats), t) for t in figs]
        for code in ("1", "151", "152", "2", "3", "4"):
            rows.append((prefix + code + "n", silent(SPAN[code])))
    # the plain "4" list opens on a stab answered by the second voicing
    return rows


def bare(beats, ride=0, kick=0, first=False):
    return bar(beats, [], RIDE_VARIANTS[ride], KICK_ACCENTS[kick], first=first)


def bare_variants(beats, count, start):
    out, seen = [], {bare(beats)}
    for i in range(len(RIDE_VARIANTS) * len(KICK_ACCENTS)):
        r, k = (start + i) % len(RIDE_VARIANTS), ((start + i) // len(RIDE_VARIANTS)) % len(
            KICK_ACCENTS)
        try:
            text = bare(beats, r, k)
        except ValueError:
            continue
        if text not in seen:
            seen.add(text)
            out.append(text)
        if len(out) == count:
            break
    return out


def head_grooves(trio, style):
    """The "p" set of the two styles' drums from the trio's solo grooves."""
    by_key = {}
    for k, t in trio:
        by_key.setdefault(k, []).append(t)
    rows = [("p24first", bare(2))] * 4
    light2 = spread(2, 5, start=2, exclude=by_key["24middle"])
    rows += [("p24middle", bare(2))] * 4 + [("p24middle", t) for t in
                                            bare_variants(2, 3, 1) + light2 + light2[:2]]
    rows += [("p24last", t) for t in by_key["24last"]]
    if style == "UT2":
        rows += [("p34first", by_key["34first"][0]), ("p34first", by_key["34first"][2])]
    else:
        rows += [("p34first", t) for t in by_key["34first"] + by_key["34first"][:1]]
    light3 = spread(3, 9, start=4, exclude=by_key["34middle"])
    rows += [("p34middle", bare(3))] * 4 + [("p34middle", t) for t in
                                            bare_variants(3, 9, 2) + light3 + light3[:2]]
    rows += [("p34last", t) for t in by_key["34last"]]
    firsts = [bar(4, [], RIDE_VARIANTS[r], first=True) for r in (0, 1, 2)]
    firsts += [bar(4, [(1280, 0x50)], {}, first=True), bar(4, [(800, 0x54)], {}, first=True),
               bar(4, [(1760, 0x5A)], {}, first=True)]
    rows += [("p44first", t) for t in firsts[:5 if style == "UT2" else 6]]
    light4 = spread(4, 14, start=6, exclude=by_key["44middle"])
    rows += [("p44middle", bare(4))] * 4 + [("p44middle", t) for t in
                                            bare_variants(4, 10, 3) + light4 + light4[:4]]
    if style == "UT2":
        rows += [("p44last", t) for t in by_key["44last"]]
    else:
        rows += [("p44last", t) for t in by_key["44last"][1:] + by_key["44last"][:1]]
    return rows


# Medium Up Swing 2's drummer answers on the toms and the electric snare now
# and then: in some of its own bars the comping strokes go, in turn, to these.
TOM_ANSWER = (0x2D, 0x2B)  # low tom, then high floor tom: a step down
ELECTRIC = (0x28, 0x28, 0x28)


def medium_up_2_grooves(trio):
    """Medium Up Swing 2 solos: the trio grooves and more of their kind, a few
    of its own answered on the toms or the electric snare."""
    by_key = {}
    for k, t in trio:
        by_key.setdefault(k, []).append(t)
    rows = [("24first", t) for t in by_key["24first"]]
    rows += [("24middle", t) for t in by_key["24middle"] +
             spread(2, 6, start=9, exclude=by_key["24middle"]) +
             spread(2, 1, start=4, voices=ELECTRIC)]
    rows += [("24last", t) for t in by_key["24last"]]
    rows += [("34first", t) for t in by_key["34first"][:2]]
    rows += [("34middle", t) for t in by_key["34middle"] +
             spread(3, 12, start=17, exclude=by_key["34middle"]) +
             spread(3, 1, start=2, voices=TOM_ANSWER)]
    rows += [("34last", t) for t in by_key["34last"]]
    rows += [("44first", t) for t in by_key["44first"][:3]]
    rows += [("44middle", t) for t in by_key["44middle"] +
             spread(4, 13, start=23, exclude=by_key["44middle"]) +
             spread(4, 2, start=10, voices=TOM_ANSWER) + spread(4, 1, start=7, voices=ELECTRIC)]
    rows += [("44last", t) for t in by_key["44last"]]
    return rows
