#!/usr/bin/python3
"""Writes the chord-diagram and chord-scale tables into resources/chords/.

    /usr/bin/python3 tools/chords/generate.py [OUTPUT_DIR]

Deterministic: the same sources give the same bytes. The tables are committed; change
them by changing this tool and running it again.
"""

import plistlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import fretboard  # noqa: E402
import piano  # noqa: E402
import scales  # noqa: E402
import theory  # noqa: E402

# Slash chords that get their own diagrams: quality key and the bass as a grade.
SLASH_CHORDS = [
    ("maj", "3"), ("maj", "5"), ("maj", "b7"), ("maj", "2"),
    ("-", "b3"), ("-", "5"), ("-", "b7"),
    ("7", "3"), ("7", "5"), ("7", "b7"),
    ("-7", "b7"),
]


def chord_sets(key):
    """(allowed, required) pitch classes over the root for a diagram key: a voicing must
    fit every chart spelling that shares the key."""
    allowed, required = None, set()
    for spelling in theory.spellings_of_diagram_key(key):
        tones = theory.structure_pitch_classes(spelling)
        allowed = tones if allowed is None else allowed & tones
        required |= theory.required_pitch_classes(spelling)
    assert required <= allowed, key
    return allowed, required


def transpose(classes, root):
    return {(pc + root) % 12 for pc in classes}


def chord_key(root, quality):
    return root + ("" if quality == "maj" else quality)


def fretted_table(tuning, with_slashes):
    table = {}
    for quality in theory.diagram_quality_keys():
        allowed, required = chord_sets(quality)
        inner = {}
        for root in theory.DIAGRAM_ROOTS:
            pc = theory.ROOT_PITCH[root]
            need = required
            if not with_slashes and len(required) >= 4:
                need = required - {0}  # four strings: a four-tone chord may drop its root
            found = fretboard.find_fingerings(
                tuning, transpose(allowed, pc), transpose(need, pc),
                transpose(allowed - need, pc), basses={pc} if with_slashes else None)
            if with_slashes and len(required) >= 5:
                # Five tones and a bass on six strings rarely fit four frets: offer, after
                # the rooted shapes, ones that leave the root to the bass player.
                rootless = allowed - {0}
                found.update(fretboard.find_fingerings(
                    tuning, transpose(rootless, pc), transpose(required - {0}, pc),
                    transpose(rootless - required, pc),
                    basses=transpose(theory.third_and_seventh(quality), pc), penalty=20))
            if not found:
                raise SystemExit("no fingering for %s" % chord_key(root, quality))
            inner[chord_key(root, quality)] = fretboard.choose(found)
        table[quality] = inner
    if with_slashes:
        add_fretted_slashes(table, tuning)
    return table


def add_fretted_slashes(table, tuning):
    for quality, bass_grade in SLASH_CHORDS:
        allowed, required = chord_sets(quality)
        bass = theory.grade_semitones(bass_grade) % 12
        for root in theory.DIAGRAM_ROOTS:
            pc = theory.ROOT_PITCH[root]
            bass_pc = (pc + bass) % 12
            found = fretboard.find_fingerings(
                tuning, transpose(allowed, pc) | {bass_pc},
                transpose(required, pc) | {bass_pc}, transpose(allowed - required, pc),
                basses={bass_pc})
            if found:
                name = chord_key(root, quality) + "/" + theory.DIAGRAM_ROOTS[bass_pc]
                table[quality][name] = fretboard.choose(found)


def one_hand_tones(quality):
    allowed, required = chord_sets(quality)
    tones = set(required)
    for extra in sorted(allowed - required):
        if len(tones) < 4:
            tones.add(extra)
    return tones


def piano_one_hand():
    table = {}
    for quality in theory.diagram_quality_keys():
        tones = one_hand_tones(quality)
        entry = {}
        for root in theory.DIAGRAM_ROOTS:
            forms, starts = piano.one_hand(theory.ROOT_PITCH[root], tones)
            entry["forms"] = forms
            entry[root] = [str(s) for s in starts]
        table[quality] = entry
    return table


def piano_two_hands():
    table = {}
    slashes = [(q, None) for q in theory.diagram_quality_keys()] + SLASH_CHORDS
    for quality, bass_grade in slashes:
        allowed, required = chord_sets(quality)
        bass = 0 if bass_grade is None else theory.grade_semitones(bass_grade) % 12
        if bass_grade is not None:
            allowed, required = allowed | {bass}, required | {bass}
        forms = piano.two_hands(bass, allowed, required)
        entry = {"forms": forms}
        for root in theory.DIAGRAM_ROOTS:
            start = piano.left_hand_start(theory.ROOT_PITCH[root], bass, forms)
            entry[root] = [str(start)] * len(forms)
        table[quality if bass_grade is None else quality + "/" + bass_grade] = entry
    return table


def chord_structures():
    return {key: theory.CHORD_STRUCTURES[key] for key in theory.scale_quality_keys()}


def scales_for_chord():
    return {key: scales.SCALES_FOR_CHORD[key] for key in theory.scale_quality_keys()}


def write(folder, name, value):
    data = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True)
    (folder / (name + ".plist")).write_bytes(data)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else (
        Path(__file__).resolve().parents[2] / "resources" / "chords")
    folder.mkdir(parents=True, exist_ok=True)
    write(folder, "ChordStructures", chord_structures())
    write(folder, "ScaleStructures", dict(scales.SCALE_STRUCTURES))
    write(folder, "ScalesForChord", scales_for_chord())
    write(folder, "PianoChordsOneHand", piano_one_hand())
    write(folder, "PianoChordsTwoHands", piano_two_hands())
    write(folder, "UkuleleChords", fretted_table(fretboard.UKULELE_TUNING, False))
    write(folder, "GuitarChords", fretted_table(fretboard.GUITAR_TUNING, True))


if __name__ == "__main__":
    main()
