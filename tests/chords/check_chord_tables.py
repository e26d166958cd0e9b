#!/usr/bin/python3
"""Checks the committed chord tables against music theory and the readers' rules.

    check_chord_tables.py RESOURCE_DIR

Independent of the generator: it restates the chart vocabulary and the key lookup of
the readers, reads the fingerings back into sounding pitches (string tuning plus fret),
expands the piano forms the way the table loader does, and compares every voicing with
the chord's tones from "ChordStructures". Prints every fault and exits 1 when any.
"""

import plistlib
import re
import sys
from pathlib import Path

QUALITIES = (
    "5 2 add9 + o h sus ^ - ^7 -7 7 7sus h7 o7 ^9 ^13 6 69 ^7#11 ^9#11 ^7#5 -6 -69 -^7 "
    "-^9 -9 -11 -7b5 h9 -b6 -#5 9 7b9 7#9 7#11 7b5 7#5 9#11 9b5 9#5 7b13 7#9#5 7#9b5 "
    "7#9#11 7b9#11 7b9b5 7b9#5 7b9#9 7b9b13 7alt 13 13#11 13b9 13#9 7b9sus 7susadd3 "
    "9sus 13sus 7b13sus 11").split()
ROOTS = "C C# Db D D# Eb E F F# Gb G G# Ab A A# Bb B".split()
PITCH = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
         "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
DIAGRAM_ROOT = {"C#": "Db", "D#": "Eb", "Gb": "F#", "G#": "Ab", "A#": "Bb", "Cb": "B"}
DIAGRAM_QUALITY = {"^": "^7", "h": "h7", "-7b5": "h7", "11": "7sus", "7b13": "7#5",
                   "7b5": "7#11", "9b5": "9#11", "7#9b5": "7#9#11", "7b9b5": "7b9#11",
                   "7b9b13": "7b9#5"}
SCALE_QUALITY = {"^": "^7", "h": "h7", "-7b5": "h7", "11": "7sus"}
GRADE = re.compile(r"^(bb|b|##|#)?([1-9][0-9]*)$")
MAJOR = [0, 2, 4, 5, 7, 9, 11]
GUITAR = [40, 45, 50, 55, 59, 64]
UKULELE = [67, 60, 64, 69]
KEY_SEMITONE = {0: 0, 1: 1, 2: 2, 3: 3, 4: 4, 6: 5, 7: 6, 8: 7, 9: 8, 10: 9, 11: 10, 12: 11}
EXPECTED_DEFAULT_SCALE = {"-7": "Dorian", "7": "Mixolydian", "7alt": "Altered",
                          "^7": "Ionian", "h7": "Locrian #2", "o7": "Whole-Half Diminished",
                          "maj": "Ionian", "-": "Dorian", "7b9": "Half-Whole Diminished"}

faults = []


def fault(text):
    faults.append(text)


def semitones(grade):
    match = GRADE.match(grade)
    if not match:
        raise ValueError("bad grade %r" % grade)
    shift = {None: 0, "bb": -2, "b": -1, "##": 2, "#": 1}[match.group(1)]
    degree = int(match.group(2))
    return 12 * ((degree - 1) // 7) + MAJOR[(degree - 1) % 7] + shift


def tones_of(structure):
    return [g for g in structure.split("-")]


def chord_rules(structures, scale_key):
    """(tones, required) pitch classes of a chord: the fifth may go from a chord of four
    tones or more, the ninth when a thirteenth or a natural eleventh is there."""
    grades = tones_of(structures[scale_key])
    optional = set()
    if len(grades) >= 4 and "5" in grades:
        optional.add("5")
    if "9" in grades and ("13" in grades or "11" in grades):
        optional.add("9")
    tones = {semitones(g) % 12 for g in grades}
    required = {semitones(g) % 12 for g in grades if g not in optional}
    return tones, required


def diagram_sets(structures, diagram_key):
    """A diagram filed under one key stands for every chart quality that shares it."""
    spellings = {SCALE_QUALITY.get(q, q) for q in ["maj"] + QUALITIES
                 if DIAGRAM_QUALITY.get(q, q) == diagram_key}
    if not spellings:
        spellings = {diagram_key}
    tones, required = None, set()
    for spelling in spellings:
        t, r = chord_rules(structures, spelling)
        tones = t if tones is None else tones & t
        required |= r
    return tones, required


def lookup_keys(root, quality):
    q = "maj" if quality == "maj" else DIAGRAM_QUALITY.get(quality, quality)
    key = DIAGRAM_ROOT.get(root, root) + ("" if quality == "maj" else q)
    return q, key


def parse_chord_key(key):
    """'F#-7/E' -> ('F#', '-7', 'E'); quality '' for a major triad."""
    match = re.match(r"^([A-G][b#]?)([^/]*)(?:/([A-G][b#]?))?$", key)
    if not match:
        raise ValueError("bad chord key %r" % key)
    return match.group(1), match.group(2), match.group(3)


def frets_of(choice, strings):
    position_text, _, code = choice.partition("=")
    position = int(position_text)
    if len(code) != strings or any(c not in "x0123456789" for c in code):
        raise ValueError("bad code")
    frets = []
    for c in code:
        if c == "x":
            frets.append(None)
        elif c == "0":
            frets.append(0)
        elif position == 0:
            frets.append(int(c))
        else:
            frets.append(position + int(c) - 1)
    digits = [int(c) for c in code if c not in "x0"]
    if digits and max(digits) > 5:
        raise ValueError("dot below the five fret spaces of the diagram")
    if position > 0 and digits and min(digits) != 1:
        raise ValueError("first fret space of a diagram at position %d is empty" % position)
    return frets


def playable(frets):
    """At most four fingers, or a barre plus at most three: the index finger flat at the
    lowest fret (every string between its ends pressed at that fret or higher), or a
    finger flat at the highest fret over the top strings."""
    pressed = [f for f in frets if f]
    if len(pressed) <= 4:
        return True
    low, high = min(pressed), max(pressed)
    ends = [i for i, f in enumerate(frets) if f == low]
    between = frets[ends[0]:ends[-1] + 1]
    index_cover = len(ends) if all(f is not None and f >= low for f in between) else 0
    top_cover = 0
    while top_cover < len(frets) and frets[len(frets) - 1 - top_cover] == high:
        top_cover += 1
    return any(c >= 2 and len(pressed) - c + 1 <= 4 for c in (index_cover, top_cover))


def check_fretted(label, choice, tuning, tones, required, root_pc, bass_pc, five_or_more,
                  thirds_sevenths):
    try:
        frets = frets_of(choice, len(tuning))
    except ValueError as error:
        fault("%s %s: %s" % (label, choice, error))
        return
    notes = [tuning[i] + f for i, f in enumerate(frets) if f is not None]
    pressed = [f for f in frets if f]
    classes = {n % 12 for n in notes}
    allowed = tones | ({bass_pc} if bass_pc is not None else set())
    need = required | ({bass_pc} if bass_pc is not None else set())
    if len(notes) < 3:
        fault("%s %s: fewer than three strings sound" % (label, choice))
        return
    if not classes <= allowed:
        fault("%s %s: sounds a note outside the chord" % (label, choice))
    guitar = len(tuning) == 6
    missing = need - classes
    lowest = min(notes) % 12
    if guitar:
        if bass_pc is not None:
            ok_bass = lowest == bass_pc
        elif root_pc in classes:
            ok_bass = lowest == root_pc
        else:
            # A rootless shape: only for chords of five tones, over the third or seventh.
            ok_bass = five_or_more and lowest in thirds_sevenths
            missing -= {root_pc}
        if not ok_bass:
            fault("%s %s: wrong lowest note" % (label, choice))
    elif len(required) >= 4:
        missing -= {root_pc}  # four strings: a chord of four tones or more may drop the root
    if missing:
        fault("%s %s: leaves out chord tones %s" % (label, choice, sorted(missing)))
    if pressed and max(pressed) - min(pressed) > 3:
        fault("%s %s: spans more than four frets" % (label, choice))
    if not playable(frets):
        fault("%s %s: needs more than four fingers and a barre" % (label, choice))


def check_fretted_table(name, table, tuning, structures):
    if not isinstance(table, dict):
        fault("%s is not a dictionary" % name)
        return
    for root in ROOTS:
        for quality in ["maj"] + QUALITIES:
            q, key = lookup_keys(root, quality)
            if not table.get(q, {}).get(key):
                fault("%s: no fingering for %s (quality %s)" % (name, key, quality))
    for q, inner in sorted(table.items()):
        tones, required = diagram_sets(structures, q)
        for key, choices in sorted(inner.items()):
            root, quality, bass = parse_chord_key(key)
            if (quality or "maj") != q:
                fault("%s: key %s filed under %s" % (name, key, q))
                continue
            if not choices:
                fault("%s: empty list for %s" % (name, key))
            root_pc = PITCH[root]
            t = {(pc + root_pc) % 12 for pc in tones}
            r = {(pc + root_pc) % 12 for pc in required}
            bass_pc = PITCH[bass] if bass else None
            ts = {(semitones(g) + root_pc) % 12 for g in tones_of(structures[q])
                  if g.lstrip("b#") in ("3", "7")}
            for choice in choices:
                check_fretted("%s %s" % (name, key), choice, tuning, t, r, root_pc, bass_pc,
                              len(required) >= 5, ts)


def expand_code(start, form):
    """The loader's expansion: one semitone up is two half-white-key steps from E or B."""
    steps = [int(s) for s in form.split("-")]
    codes, p = [start], start
    for step in steps:
        for _ in range(step):
            p = p + 2 if p in (4, 12, 18, 26, 32, 40, 46) else p + 1
        codes.append(p)
    return codes


def note_name(position):
    p = position
    if p > 26:
        p -= 14
    if p < 14:
        p += 14
    names = {14: "C", 15: "Db", 16: "D", 17: "Eb", 18: "E", 20: "F", 21: "F#", 22: "G",
             23: "Ab", 24: "A", 25: "Bb", 26: "B"}
    return names.get(p, "")


def load_piano(table, two_hands):
    flat = {}
    for quality, entry in table.items():
        forms = entry.get("forms")
        if not isinstance(forms, list):
            fault("piano %s: no forms" % quality)
            continue
        for root, starts in entry.items():
            if root == "forms":
                continue
            if len(starts) != len(forms):
                fault("piano %s %s: %d starts for %d forms" % (quality, root, len(starts),
                                                               len(forms)))
                continue
            codes = []
            for form, text in zip(forms, starts):
                for start in (text.split("-") if two_hands else [text]):
                    codes.append(expand_code(int(start), form))
            key_quality = quality
            if two_hands:
                if "/" in quality:
                    key_quality = quality.split("/")[0] + "/" + note_name(
                        int(starts[-1].split("-")[0]))
                if key_quality.startswith("maj"):
                    key_quality = key_quality.replace("maj", "")
            elif quality == "maj":
                key_quality = ""
            flat[root + key_quality] = codes
    return flat


def check_piano(name, flat, structures, slash_allowed):
    for root in ROOTS:
        for quality in ["maj"] + QUALITIES:
            _, key = lookup_keys(root, quality)
            if not flat.get(key):
                fault("%s: no voicing for %s" % (name, key))
    for key, codes in sorted(flat.items()):
        root, quality, bass = parse_chord_key(key)
        if bass and not slash_allowed:
            fault("%s: slash key %s" % (name, key))
        tones, required = diagram_sets(structures, quality or "maj")
        root_pc = PITCH[root]
        t = {(pc + root_pc) % 12 for pc in tones}
        r = {(pc + root_pc) % 12 for pc in required}
        if bass:
            t.add(PITCH[bass])
            r.add(PITCH[bass])
        tops = [c[-1] for c in codes]
        if len(set(tops)) != len(tops):
            fault("%s %s: two voicings share a top key, the sort would drop one" % (name, key))
        for code in codes:
            text = "-".join(str(p) for p in code)
            if any(p % 14 in (5, 13) or p < 0 or p > 54 for p in code):
                fault("%s %s %s: not a key of the keyboard" % (name, key, text))
                continue
            if code[-1] < 10:
                fault("%s %s %s: one-digit top key sorts out of order" % (name, key, text))
            if any(b <= a for a, b in zip(code, code[1:])):
                fault("%s %s %s: keys not ascending" % (name, key, text))
            midi = [36 + 12 * (p // 14) + KEY_SEMITONE[p % 14] for p in code]
            classes = {m % 12 for m in midi}
            if not classes <= t or not r <= classes:
                fault("%s %s %s: does not spell the chord" % (name, key, text))
            if bass and midi[0] % 12 != PITCH[bass]:
                fault("%s %s %s: bass not lowest" % (name, key, text))


def check_scales(structures, scales, scales_for_chord):
    for name, text in scales.items():
        try:
            values = [semitones(g) for g in text.split("-")]
        except ValueError as error:
            fault("scale %s: %s" % (name, error))
            continue
        degrees = [int(GRADE.match(g).group(2)) for g in text.split("-")]
        if text.split("-")[0] != "1" or max(degrees) > 7:
            fault("scale %s: must start on 1 and use degrees 1 to 7" % name)
        if any(b <= a for a, b in zip(values, values[1:])):
            fault("scale %s: notes not ascending" % name)
    for quality in ["maj"] + QUALITIES:
        key = SCALE_QUALITY.get(quality, quality)
        if key not in structures:
            fault("ChordStructures: no entry for %s" % key)
            continue
        try:
            grades = tones_of(structures[key])
            pcs = {semitones(g) % 12 for g in grades}
        except ValueError as error:
            fault("ChordStructures %s: %s" % (key, error))
            continue
        if grades[0] != "1":
            fault("ChordStructures %s: does not start on the root" % key)
        offered = scales_for_chord.get(key)
        if not offered:
            fault("ScalesForChord: no scales for %s" % key)
            continue
        if len(set(offered)) != len(offered):
            fault("ScalesForChord %s: a scale offered twice" % key)
        for name in offered:
            if name not in scales:
                fault("ScalesForChord %s: unknown scale %s" % (key, name))
                continue
            scale = {semitones(g) % 12 for g in scales[name].split("-")}
            if not (pcs - {7}) <= scale:
                fault("ScalesForChord %s: %s lacks a chord tone" % (key, name))
    for key, name in EXPECTED_DEFAULT_SCALE.items():
        if scales_for_chord.get(key, [None])[0] != name:
            fault("ScalesForChord %s: default should be %s" % (key, name))


def main():
    folder = Path(sys.argv[1])
    tables = {}
    for name in ["GuitarChords", "UkuleleChords", "PianoChordsOneHand", "PianoChordsTwoHands",
                 "ChordStructures", "ScaleStructures", "ScalesForChord"]:
        with open(folder / (name + ".plist"), "rb") as handle:
            tables[name] = plistlib.load(handle)
    structures = tables["ChordStructures"]
    check_scales(structures, tables["ScaleStructures"], tables["ScalesForChord"])
    if not faults:
        check_fretted_table("GuitarChords", tables["GuitarChords"], GUITAR, structures)
        check_fretted_table("UkuleleChords", tables["UkuleleChords"], UKULELE, structures)
        check_piano("PianoChordsOneHand", load_piano(tables["PianoChordsOneHand"], False),
                    structures, False)
        check_piano("PianoChordsTwoHands", load_piano(tables["PianoChordsTwoHands"], True),
                    structures, True)
    for text in faults[:200]:
        print(text)
    if faults:
        print("%d faults" % len(faults))
        return 1
    print("chord tables: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
