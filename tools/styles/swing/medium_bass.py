"""Walking-bass tables of the medium swing family.

Medium Swing (the default style) and Medium Up Swing share one layout: for
every suffix a list of figures per code, each figure given its own pitch line
by `walking.KeyLines`. Medium Swing walks a little more (two more three-beat
lines in most keys, more two-feel for the slower tempo, and the triplet run on
plain dominants). Slow Swing keeps the Medium Up Swing lines but walks plain
quarters over three-beat chords; Swing Two/Four plays them in its middle
choruses.

Suffix families (over C):
- DOM: dominant sevenths and their altered forms;
- SUS4: the four seventh-sus suffixes;
- MAJ: major triads, sixths, sevenths and their colours;
- MIN: minor sixths/sevenths with a natural or raised seventh and -b6;
- HO: half-diminished and diminished;
- TRI: the bare augmented and minor triads;
- FIF: power chords ("2", "5"), root and fifth only.
"""

import figures as F
from walking import KeyLines, C2, MATERIAL, CHORD, approach_notes

DOM = ["13#9", "13b9", "7#9", "7b9", "dom7", "dom7#11", "dom7#5", "dom7alt"]
SUS4 = ["7b13sus", "7b9sus", "7sus", "7susadd3"]
MAJ = ["^7#5", "add9", "maj", "maj6", "maj7", "maj7#11"]
MIN = ["-b6", "min6", "min7", "minmaj7"]
HO = ["h7", "o7"]
TRI = ["+", "-", "-#5"]
FIF = ["2", "5"]
SUFFIXES = DOM + SUS4 + MAJ + MIN + HO + TRI + FIF + ["sus", "root", "n"]

WALK10 = ["push", "skip1", "walk", "oct1", "walk3", "walk", "walk", "skip2", "skip3", "skip4"]


def four_beat_order(style, suffix):
    if suffix in DOM + MAJ:
        order = list(WALK10)
    elif suffix in SUS4:
        order = [f if f != "walk3" else "walk" for f in WALK10]
    elif suffix in MIN:
        order = ["minor"] + WALK10[1:]
    elif suffix in HO:
        order = ["skip1", "walk", "oct1", "walk3", "walk", "walk", "skip3", "skip4"]
    else:
        order = ["walk"] * 4
    if style == "MS" and suffix in ("dom7", "dom7#11"):
        order.append("triplet")
    return order


MS_THREE_11 = ["maj6", "maj7", "maj7#11", "min6", "min7", "add9", "maj"]


def three_beat_order(style, suffix):
    if style == "MS":
        if suffix in MS_THREE_11:
            return ["walk"] * 6 + ["twofeel"] * 3 + ["tfskip", "offbeat"]
        if suffix == "sus":
            return ["walk"] * 6 + ["twofeel"] * 3 + ["tfskip"]
        if suffix == "-#5":  # one walk fewer than Double Time Swing's, one more two-feel
            return ["walk"] * 4 + ["twofeel"] * 3 + ["tfskip"]
        if suffix in TRI + ["^7#5"]:
            return ["walk"] * 5 + ["twofeel"] * 2 + ["tfskip"]
        if suffix == "2":
            return ["walk"] * 3 + ["twofeel", "tfskip"]
        if suffix == "5":
            return ["walk"] * 2 + ["twofeel"] * 2 + ["tfskip"]
        return ["walk"] * 6 + ["twofeel"] * 2 + ["tfskip", "offbeat"]
    if suffix == "sus":
        return ["walk"] * 6 + ["twofeel", "tfskip"]
    if suffix in TRI + ["^7#5"]:
        return ["walk"] * 5 + ["twofeel", "tfskip"]
    if suffix in FIF:
        return ["fifthwalk"] * 3 + ["twofeel", "tfskip"]
    return ["walk"] * 6 + ["twofeel", "tfskip", "offbeat"]


def two_beat_order(suffix):
    if suffix in DOM:
        return ["walk"] * 4 + ["skip1"]
    if suffix in MAJ:
        return ["walk", "walk", "skip2", "walk", "walk"]
    if suffix in MIN + HO:
        return ["walk"] * 4
    if suffix in TRI + FIF + ["sus"]:
        return ["walk", "walk", "skip2"]
    return ["walk"] * 3


ROOT4 = [[36, 36, 48, 48], [36, 36, 36, 36], [36, 36, 36, 36], [36, 48, 36, 48],
         [48, 48, 36, 36]]


def two_feel_notes(suffix, used):
    """Second notes of a two-feel figure: the low fifth (or the chord's
    colour-fifth), then the approach notes a fourth-up root wants."""
    tones = CHORD[suffix]
    fifth = next((t for t in tones if t in (6, 7, 8)), tones[0] if tones else 7)
    order = [24 + fifth + 12 * (24 + fifth < 27), 36 + fifth]
    if suffix in FIF:
        order.reverse()  # power chords answer up, the others down
    for n in (40, 42, 28, 30, 43, 31, 35, 34, 33, 38, 41, 29, 39, 32, 48):
        if n % 12 in MATERIAL[suffix]:
            order.append(n)
    for n in order:
        if n not in used and 27 <= n <= 48:
            used.add(n)
            return n
    raise ValueError("no two-feel note for " + suffix)


def triplet_run(suffix):
    """A four-note run by step from the root into a beat-3 chord tone."""
    notes = [n for n in range(27, 49) if n % 12 in MATERIAL[suffix]]
    tones = CHORD[suffix]
    for direction in (1, -1):
        run, n = [], C2
        while len(run) < 4:
            nxt = [m for m in notes if 0 < (m - n) * direction <= 2]
            if not nxt:
                break
            n = min(nxt, key=lambda m: abs(m - n))
            run.append(n)
        if len(run) == 4:
            beyond = [m for m in notes if 0 < (m - n) * direction <= 2]
            if beyond and min(beyond, key=lambda m: abs(m - n)) % 12 in tones:
                return run, min(beyond, key=lambda m: abs(m - n))
    raise ValueError("no triplet run for " + suffix)


# Lines a key must play at a given place: (style, key, index) -> notes.
FORCED = {("MU", "37b9sus", 5): [36, 37, 36]}


def lines_for(style, suffix, code, quoted):
    """(text, provenance) alternatives of one key."""
    key = code + suffix
    if suffix == "n":
        return [(F.silence(code_span(code)), "authored")]
    if code in ("1", "151", "152"):
        return [(F.held(C2, code_span(code)), "authored")]
    beats = int(code)
    if suffix == "root":
        pitches = {4: ROOT4, 3: [[36, 48, 36]], 2: [[36, 48], [36, 36]]}[beats]
        return [(F.notes_line(p, 480), "authored") for p in pitches]
    order = {4: four_beat_order, 3: three_beat_order}.get(beats)
    order = order(style, suffix) if order else two_beat_order(suffix)
    pool = KeyLines(suffix, beats)
    offbeat_pool = KeyLines(suffix, 4)
    two_used = {}
    texts = []
    # A forced line is the key's own: no other alternative may take it first.
    for (forced_style, forced_key, _), forced in FORCED.items():
        if (forced_style, forced_key) == (style, key):
            pool.reserve(forced)
    for index, figure in enumerate(order):
        forced = FORCED.get((style, key, index))
        if forced is not None:
            pool.reserve(forced)
            texts.append((F.play(beats, figure, forced), "authored"))
            continue
        texts.append((figure_text(suffix, beats, figure, pool, offbeat_pool, two_used), "authored"))
    if style == "MU" and key == "3add9":
        # this key weighs two of its walks three times each
        texts[1] = texts[2] = texts[0]
        texts[4] = texts[5] = texts[3]
    seen = [t for t, _ in texts]
    for i, (t, _) in enumerate(texts):
        if seen.count(t) > 1 and not (style == "MU" and suffix in FIF + ["add9"]):
            raise ValueError("%s %s: alternative %d repeats" % (style, key, i))
    return texts


def figure_text(suffix, beats, figure, pool, offbeat_pool, two_used):
    if figure == "fifthwalk":
        return F.notes_line([36, 31, 36], 480)
    if figure in ("twofeel", "tfskip"):
        used = two_used.setdefault(figure, set())
        return F.play(3, figure, [C2, two_feel_notes(suffix, used)])
    if figure == "offbeat":
        return F.play(3, "offbeat", offbeat_pool.next())
    if figure == "triplet":
        run, tone = triplet_run(suffix)
        ends, _ = approach_notes(suffix, 5)
        end = min(ends, key=lambda n: (abs(n - tone), n))
        return F.play(4, "triplet", [C2, None, tone, end], run)
    if figure == "push":
        # the low third (the fourth over a sus chord) pushed onto the "and" of 1
        line = pool.next(push_to=29 if suffix in SUS4 else 28)
        return F.play(beats, figure, line)
    line = pool.next(third_first=(figure == "walk3"))
    return F.play(beats, figure, line)


def code_span(code):
    return {"1": 480, "151": 800, "152": 640, "2": 960, "3": 1440, "4": 1920}[code]


def medium_lines(style, quoted):
    """Rows (key, text, provenance) of a whole lines table."""
    rows = [("0", F.held(24, 3840), "authored")]
    for code in ("1", "151", "152", "2", "3", "4"):
        for suffix in SUFFIXES:
            for text, prov in lines_for(style, suffix, code, quoted):
                rows.append((code + suffix, text, prov))
    return rows
