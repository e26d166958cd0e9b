"""Blue Note: a straight-eighth groove with two-handed comping.

Comping: the voicing split into its lower pair (m1 m2) and upper trio (m3 to
m5), answering each other on the eighths like two hands (pair 100, trio 110;
the second voicing's pair 110, trio 90; a sixteenth at 111 on the downbeat
before the pair's stroke; the first voicing back at 110); the long plain
entries move to the second voicing on eighth 4, 5 or 6; the "p" entries
(first and last chorus) strike every eighth from the third on. Bass: the
riff root, fifth, seventh, octave per chord family, from C2 or an octave
lower. Drums: bass drum on 1 and the eighth after 2, snare backbeats with a
falling five-stroke bounce, hi-hat foot on the beats, the ride figure on the
Hi Bongo; variations move the bounce, add snare strokes, hand the backbeat to
the toms or put a crash in place of a bongo stroke.
"""
from midi_text import BASS, DRUMS, E, HARMONY, S, Table, encode, note, silent, voices

M = voices("m")
QV = voices("q")
GROUPS = [
    ("hd", ["o", "o7", "h7", "h9"]),
    ("maj", ["maj", "add9", "^7", "^9", "^13", "6", "69", "^7#11", "^9#11", "-^7", "-^9"]),
    ("dom", ["7", "9", "13", "7#11", "9#11", "7b9", "7#9", "13#11", "13b9", "13#9", "7b9b13",
             "sus", "7sus", "7b9sus", "7susadd3", "9sus", "13sus", "7b13sus", "-7", "-", "-6",
             "-69", "-b6", "-9", "-11"]),
    ("root", ["7#9#11", "7b9#11", "7b9#9", "7alt", "7#5", "9#5", "7#9#5", "+", "^7#5", "5", "2",
              "-#5"]),
]

# ---- comping ---------------------------------------------------------------

# A figure is a list of strokes "<what><eighth>:<eighths>" (eighths from 1):
# P pair, T trio, W whole voicing, p/t the second voicing's pair and trio,
# R the first voicing's pair coming back (110), r its trio, u the trio again
# at 90, v the second trio again at 90, Z the 111 sixteenth on the downbeat,
# and "~" closes the entry with a silent m3 (or m1 after a whole stroke).
WHAT = {"P": (M[:2], 100), "T": (M[2:], 110), "W": (M, 110), "p": (QV[:2], 110),
        "t": (QV[2:], 90), "R": (M[:2], 110), "r": (M[2:], 110), "u": (M[2:], 90),
        "v": (QV[2:], 90)}


def figure(text, span, pair_vel=None):
    notes = []
    end = 0
    for item in text.split():
        if item == "Z":
            notes += [note(0, S, v, 111) for v in M[:2]]
            continue
        if item.startswith("~"):
            token = item[1:] or "m3"
            notes.append(note(end, span - end, token, 1))
            end = span
            continue
        what, timing = item[0], item[1:]
        at, length = timing.split(":")
        start = (int(at) - 1) * E
        ticks = int(length[:-1]) if length.endswith("t") else int(length) * E
        vs, vel = WHAT[what]
        for v in vs:
            # a given pair velocity holds for the pair inside a whole stroke too
            own = pair_vel if pair_vel and what in "PW" and v in M[:2] else vel
            notes.append(note(start, ticks, v, own))
        end = max(end, start + ticks)
    notes.sort(key=lambda n: n[0])
    return encode(notes, span, HARMONY)


SHORT = {
    "1": ["W1:2", "W1:2 P100", "W1:120t ~m1", "W1:120t ~m1 P100", "P1:1 T2:1"],
    "151": ["P1:1 T2:2 P110", "P1:1 T2:120t u3:1 P110", "W1:3"],
}
PLAIN = {
    "2": ["P2:1 T3:2", "P1:1 T2:1 P4:1", "Z P2:1 T3:2", "T1:1 P2:1 T4:1", "P1:2 T3:1 P4:1",
          "P1:1 T2:3", "T2:1 P3:1 T4:1", "P1:1 T3:1 ~"],
    "3": ["P1:1 T2:2 p4:1 t5:2", "P2:1 T3:1 p5:1 t6:1", "Z P2:1 T3:1 p4:1 t5:2", "T1:1 P2:2 p4:3",
          "P1:1 T3:1 t5:1 p6:1", "P1:2 T3:1 p4:1 t6:1", "P2:1 T3:2 t6:1", "T1:1 P3:1 p5:1 t6:1",
          "P1:1 T2:1 p4:1 ~"],
    "4": ["P1:1 T2:2 p4:1 t5:1 p6:1 t7:2", "P2:1 T3:2 p5:1 t6:3", "Z P2:1 T3:1 p4:2 t6:3",
          "T1:1 P2:2 p4:1 t5:2 R8:1", "P1:2 T3:1 t4:1 p5:2 t7:2", "P2:1 T4:1 p6:1 t7:2",
          "P1:1 T2:1 p5:1 t6:1 p8:1", "P2:1 T3:2 p5:2 t7:2", "P1:1 T3:2 p6:1 t7:2"],
}
PRE = {
    "2": ["P1:1 T3:1 p4:1", "P2:1 T3:1 p4:1", "P1:1 T2:1 P3:1 t4:1", "Z P2:1 T3:1 p4:1",
          "P1:1 T2:1 P3:1 T4:1", "T2:1 P3:1 t4:1"],
    "3": ["P1:1 T3:1 p4:1 t5:1 v6:1", "P2:1 T3:1 p4:1 t5:1 p6:1", "P1:1 T2:1 P3:1 t4:1 p5:1 t6:1",
          "Z P2:1 T3:1 P4:1 t5:1 p6:1", "P1:1 T3:1 P4:1 p5:1 t6:1", "T2:1 P3:1 T4:1 p5:1 t6:1",
          "P1:1 P2:1 T3:1 p4:1 t5:1 v6:1", "P2:1 T3:1 P4:1 p5:1 t6:1"],
    "4": ["P2:1 T3:1 p4:1 t5:120t v6:1 R7:1 r8:1", "P1:1 T3:1 p4:1 t5:1 p6:1 R7:1 r8:1",
          "P1:1 T2:1 P3:1 t4:1 p5:1 t6:1 R7:1 r8:1", "Z P2:1 T3:1 P4:1 p5:1 t6:1 R7:1 r8:1",
          "P2:1 T3:1 P4:1 p5:1 t6:1 v7:1 R8:1", "T2:1 P3:1 T4:1 p5:1 t6:1 R7:1 r8:1",
          "P1:1 P2:1 T3:1 p4:1 t5:1 v6:1 R7:1 r8:1", "P1:1 T3:1 P4:1 t5:1 p6:1 R7:1 u8:1",
          "P2:1 T3:1 p4:1 t5:1 p6:1 R7:1 r8:1"],
}
SPAN = {"1": 480, "151": 720, "152": 720, "2": 960, "3": 1440, "4": 1920}


def rhythms(t):
    t.set("rhythms", "0", [encode([note(0, 3840, v, 0x6E) for v in M], 3840, HARMONY)])
    t.set("rhythms", "0n", [encode([note(0, 1920, v, 1) for v in M], 1920, HARMONY)])
    for pre in ("p", ""):
        for code in ("1", "151", "152", "2", "3", "4"):
            if code in ("1", "151", "152"):
                items = SHORT["1" if code == "1" else "151"]
                if pre and code != "1":
                    items = items[:2]
            else:
                items = (PRE if pre else PLAIN)[code]
            texts = []
            for item in items:
                f = item.split()
                pair_vel = int(f[-1][1:]) if f[-1].startswith("P") and ":" not in f[-1] else None
                if pair_vel:
                    f = f[:-1]
                texts.append(figure(" ".join(f), SPAN[code], pair_vel))
            t.set("rhythms", pre + code, texts)
            t.set("rhythms", pre + code + "n", [silent(SPAN[code], "32", HARMONY)])
    t.quote("rhythms", "2", 1, "81 70 90 m1 64 00 m2 64 81 70 90 m3 6E 00 m4 6E 00 m5 6E 00 80 m1 00 00 m2 00 83 60 80 m3 00 00 m4 00 00 m5 00")
    t.quote("rhythms", "151", 2, "00 90 m1 6E 00 m2 6E 81 70 90 m3 6E 00 m4 6E 00 m5 6E 00 80 m1 00 00 m2 00 78 80 m3 00 00 m4 00 00 m5 00 78 90 m3 5A 00 m4 5A 00 m5 5A 81 70 80 m3 00 00 m4 00 00 m5 00")
    for key in ("p151", "152", "p152"):
        t.quote("rhythms", key, 2, t.texts("rhythms", "151")[1])
    t.quote("rhythms", "p4", 1, "81 70 90 m1 64 00 m2 64 81 70 90 m3 6E 00 m4 6E 00 m5 6E 00 80 m1 00 00 m2 00 81 70 90 q1 6E 00 q2 6E 00 80 m3 00 00 m4 00 00 m5 00 81 70 90 q3 6E 00 q4 6E 00 q5 6E 00 80 q1 00 00 q2 00 78 80 q3 00 00 q4 00 00 q5 00 78 90 q3 5A 00 q4 5A 00 q5 5A 81 70 90 m1 6E 00 m2 6E 00 80 q3 00 00 q4 00 00 q5 00 81 70 90 m3 6E 00 m4 6E 00 m5 6E 00 80 m1 00 00 m2 00 81 70 80 m3 00 00 m4 00 00 m5 00")


# ---- bass ------------------------------------------------------------------

# Figures from C2: (token, start or None to follow on, ticks).
RIFFS = {
    "2": {"dom": [("R24", None, 480), ("R2E", None, 240), ("R30", None, 240)],
          "maj": [("R24", None, 480), ("R2F", None, 240), ("R30", None, 240)],
          "hd": [("R24", None, 480), ("R2E", None, 240), ("R30", None, 240)],
          "root": [("R24", None, 480), ("R30", 480, 120), ("R30", 720, 240)]},
    "3": {"dom": [("R24", None, 720), ("R2B", None, 240), ("R2E", None, 240), ("R30", None, 240)],
          "maj": [("R24", None, 720), ("R2B", None, 240), ("R2F", None, 240), ("R30", None, 240)],
          "hd": [("R24", None, 720), ("R2A", None, 240), ("R2E", None, 240), ("R30", None, 240)],
          "root": [("R24", None, 600), ("R24", 720, 240), ("R30", 960, 120), ("R30", 1200, 240)]},
    "4": {"dom": [("R24", None, 720), ("R2B", None, 720), ("R2E", None, 240), ("R30", None, 240)],
          "maj": [("R24", None, 720), ("R2B", None, 720), ("R2F", None, 240), ("R30", None, 240)],
          "hd": [("R24", None, 720), ("R2A", None, 720), ("R30", 1440, 120), ("R30", 1680, 240)],
          "root": [("R24", None, 600), ("R24", 720, 720), ("R30", 1440, 120), ("R30", 1680, 240)]},
}
LOWER = {"R24": "R18", "R2B": "R1F", "R2A": "R1E", "R2E": "R22", "R2F": "R23", "R30": "R24"}


def riff(items, span, lower=False):
    notes, t = [], 0
    for token, start, ticks in items:
        t = t if start is None else start
        notes.append(note(t, ticks, LOWER[token] if lower else token, 0x64))
        t += ticks
    return encode(notes, span, BASS)


def lines(t):
    t.set("lines", "0", [encode([note(0, 3840, "R18", 0x64)], 3840, BASS)])
    for code in ("1", "151", "152"):
        for g in ("dom", "hd", "maj", "root"):
            t.set("lines", code + g, [encode([note(0, SPAN[code], "R24", 0x64)], SPAN[code], BASS)])
        t.set("lines", code + "n", [silent(SPAN[code], "24", BASS)])
    for code in ("2", "3", "4"):
        t.set("lines", code + "n", [silent(SPAN[code], "24", BASS)])
        for g in ("dom", "hd", "maj", "root"):
            items = RIFFS[code][g]
            t.set("lines", code + g, [riff(items, SPAN[code]), riff(items, SPAN[code], True)])
    t.quote("lines", "3dom", 1, "00 91 R24 64 85 50 91 R2B 64 00 81 R24 00 81 70 91 R2E 64 00 81 R2B 00 81 70 91 R30 64 00 81 R2E 40 81 70 81 R30 00")
    t.quote("lines", "2maj", 1, "00 91 R24 64 83 60 91 R2F 64 00 81 R24 00 81 70 91 R30 64 00 81 R2F 40 81 70 81 R30 00")
    t.quote("lines", "4hd", 2, "00 91 R18 64 85 50 91 R1E 64 00 81 R18 00 85 50 91 R24 64 00 81 R1E 00 78 81 R24 40 78 91 R24 64 81 70 81 R24 00")


# ---- drums -----------------------------------------------------------------

METERS = ["24", "34", "44", "38", "58", "78"]
EIGHTHS = {"24": 4, "34": 6, "44": 8, "38": 3, "58": 5, "78": 7}
KICK, SNARE, PEDAL, BONGO, CRASH2, LOW_TOM, FLOOR_TOM = "23", "26", "2C", "3C", "39", "2D", "2B"
# The plain groove, eighths from 1: bass drum, snare (eighth, velocity),
# pedal hi-hat, Hi Bongo (eighth, ticks, velocity).
PLAIN_GROOVE = {
    "24": ([1, 4], [(3, 127)], [1, 3], [(1, 480, 70), (3, 240, 90), (4, 240, 60)]),
    "34": ([1, 4], [(3, 127), (6, 127)], [1, 3, 5],
           [(1, 480, 70), (3, 240, 90), (4, 240, 60), (5, 480, 71)]),
    "44": ([1, 4], [(3, 127), (6, 127), (8, 117)], [1, 3, 5, 7],
           [(1, 480, 70), (3, 240, 90), (4, 240, 60), (5, 480, 71), (7, 240, 89), (8, 240, 60)]),
    "38": ([1], [], [1], [(1, 480, 70), (3, 240, 90)]),
    "58": ([1, 4], [(3, 127)], [1, 3], [(1, 480, 70), (3, 240, 90), (4, 240, 60), (5, 240, 71)]),
    "78": ([1, 4], [(3, 127), (6, 127)], [1, 3, 5, 7],
           [(1, 480, 70), (3, 240, 90), (4, 240, 60), (5, 480, 71), (7, 240, 89)]),
}
BOUNCE_AT = [0, 40, 89, 150, 208]
BOUNCE_LEN = [32, 32, 32, 31, 31]


def bounce(eighth, top, strokes=5):
    at = (eighth - 1) * E
    return [(at + BOUNCE_AT[i], BOUNCE_LEN[i], SNARE, top - 10 * i) for i in range(strokes)]


def bar(meter, hits):
    notes = [note(a, b, d, v, 0x40) for a, b, d, v in hits]
    notes.sort(key=lambda x: x[0])
    return encode(notes, EIGHTHS[meter] * E, DRUMS)


def plain(meter, bounce_on=None, top=90, snare=None, bongo=None, extra=(), crash_at=None,
          tom_backbeat=False, ending=False):
    kicks, snares, hats, bongos = PLAIN_GROOVE[meter]
    snares = snares if snare is None else snare
    bongos = bongos if bongo is None else bongo
    hits = [((e - 1) * E, E, KICK, 127) for e in kicks]
    hits += [((e - 1) * E, E, PEDAL, 60) for e in hats]
    for e, ticks, vel in bongos:
        if crash_at == e:
            hits.append(((e - 1) * E, E, CRASH2, 50 + e % 3))
        else:
            hits.append(((e - 1) * E, ticks, BONGO, vel))
    for e, vel in snares:
        if e == bounce_on:
            hits += bounce(e, top)
        elif tom_backbeat:
            hits.append(((e - 1) * E, E, LOW_TOM if e % 2 else FLOOR_TOM, 109 + e % 2))
        else:
            hits.append(((e - 1) * E, E, SNARE, vel))
    if bounce_on == 1:
        hits += bounce(1, top)
    hits += list(extra)
    if ending:
        n = EIGHTHS[meter]
        hits = [h for h in hits if not (h[2] == SNARE and h[0] >= (n - 2) * E)]
        hits += bounce(n - 1, 90, 4) + [((n - 1) * E, S, KICK, 127), ((n - 1) * E, S, SNARE, 127)]
        hits = [h for h in hits if not (h[2] == KICK and h[0] == (n - 1) * E and h[1] == E)]
    return bar(meter, hits)


def first(meter, bongo_fix=None):
    kicks, snares, hats, bongos = PLAIN_GROOVE[meter]
    bongos = [b for b in bongos if b[0] != 1]
    if bongo_fix:
        bongos = [(e, t, bongo_fix if e == 3 else v) for e, t, v in bongos]
    hits = [((e - 1) * E, E, KICK, 127) for e in kicks] + [((e - 1) * E, E, PEDAL, 60) for e in hats]
    hits += [((e - 1) * E, t, BONGO, v) for e, t, v in bongos]
    hits += [((e - 1) * E, E, SNARE, v) for e, v in snares]
    hits.append((0, EIGHTHS[meter] * E, CRASH2, 70))
    return bar(meter, hits)


def middles(meter):
    kicks, snares, hats, bongos = PLAIN_GROOVE[meter]
    n = EIGHTHS[meter]
    out = []
    if meter == "38":
        return [plain(meter), plain(meter, snare=[(3, 127)]), plain(meter, snare=[(3, 92)]),
                plain(meter, snare=[(3, 127)], bounce_on=3), plain(meter, bounce_on=1, top=100),
                plain(meter, snare=[(2, 127)]), plain(meter, snare=[(2, 92), (3, 127)])]
    spots = [e for e, _ in snares]
    head = [] if meter == "44" else [plain(meter)]
    head += [plain(meter, bounce_on=e) for e in spots] + [plain(meter, bounce_on=1)]
    first_count = 3 if meter in ("24", "58") else 4
    out = head[:first_count]
    # further colours of the same groove
    extra_snares = [(e, 92) for e in range(2, n + 1) if e not in spots and e not in kicks][:2]
    more = [
        plain(meter, snare=snares + extra_snares[:1]),
        plain(meter, bounce_on=spots[0], top=110, extra=[(3 * E + S, S, SNARE, 80)]),
        plain(meter, tom_backbeat=True),
        plain(meter, crash_at=bongos[-1][0]),
        plain(meter, bounce_on=spots[-1], top=127, extra=bounce(1, 100)),
        plain(meter, extra=[(3 * E + S, S, SNARE, 84), (S, S, SNARE, 72)]),
        plain(meter, bounce_on=spots[0], top=102, crash_at=bongos[1][0]),
        plain(meter, tom_backbeat=True, bounce_on=1, top=100),
    ]
    count = {"24": 8, "34": 10, "44": 12, "58": 10, "78": 12}[meter]
    return out + more[:count - len(out)] + head[len(out):][:max(0, count - len(out) - len(more))]


def grooves(t):
    for m in METERS:
        mids = middles(m)
        t.set("grooves", m + "first", [first(m)])
        t.set("grooves", m + "middle", mids)
        t.set("grooves", m + "last", [plain(m, ending=True)])
        t.set("grooves", "p" + m + "first", [first(m, 89 if m == "58" else None)])
        t.set("grooves", "p" + m + "middle", mids[:{"24": 3, "34": 3, "58": 3, "44": 4, "78": 4,
                                                      "38": 7}[m]])
        t.set("grooves", "p" + m + "last", [plain(m, ending=True)])
    # the pre set's own endings in 2/4 and 3/4
    t.set("grooves", "p24last", [bar("24", [
        (0, E, KICK, 127), (0, E, PEDAL, 60), (0, 480, BONGO, 70)] + bounce(2, 90)
        + [(480, S, KICK, 127), (480, S, SNARE, 127), (480, E, PEDAL, 60), (480, E, BONGO, 90),
           (720, E, BONGO, 60)])])
    t.set("grooves", "p34last", [plain("34")])
    # These three strike the Hi Bongo on an eighth and only then release the
    # stroke before it, in the same tick: a synthesizer that ends every voice of
    # the key on a note-off cuts the new stroke short. Kept as given, marked.
    suspect = "quoted-suspect"
    t.quote("grooves", "24middle", 1, "00 99 23 7F 00 2C 3C 00 3C 46 81 70 89 23 40 00 2C 00 81 70 99 26 7F 00 2C 3C 00 3C 5A 00 89 3C 00 81 70 99 23 7F 00 3C 3C 00 89 26 40 00 2C 00 00 3C 00 81 70 89 23 40 00 3C 40", suspect)
    t.quote("grooves", "24middle", 2, "00 99 23 7F 00 2C 3C 00 3C 46 81 70 89 23 40 00 2C 00 81 70 99 26 5A 00 2C 3C 00 3C 5A 00 89 3C 00 20 89 26 40 08 99 26 50 20 89 26 40 11 99 26 46 20 89 26 40 1D 99 26 3C 1F 89 26 40 1B 99 26 32 1F 89 26 40 01 99 23 7F 00 3C 3C 00 89 2C 00 00 3C 00 81 70 89 23 40 00 3C 40", suspect)
    t.quote("grooves", "38middle", 1, "00 99 23 7F 00 2C 3C 00 3C 46 81 70 89 23 40 00 2C 00 81 70 99 3C 5A 00 89 3C 00 81 70 89 3C 00", suspect)
    for key, ordinal in (("p24middle", 1), ("p24middle", 2), ("p38middle", 1)):
        source = "24middle" if key == "p24middle" else "38middle"
        t.quote("grooves", key, ordinal, t.texts("grooves", source)[ordinal - 1], suspect)


def blue_note():
    t = Table()
    t.groups(GROUPS)
    rhythms(t)
    lines(t)
    grooves(t)
    return t
