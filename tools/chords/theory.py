"""Chord vocabulary and interval arithmetic shared by the table generators.

Everything here is plain music theory: the chart's quality spellings, the tones of
each quality as scale grades, the two quality normalisers the tables are keyed by,
and the rules for which tones an instrument may leave out.
"""

# The 61 quality spellings of the chart grammar, in the catalogue's order.
CHART_QUALITIES = [
    "5", "2", "add9", "+", "o", "h", "sus", "^", "-", "^7", "-7", "7", "7sus", "h7",
    "o7", "^9", "^13", "6", "69", "^7#11", "^9#11", "^7#5", "-6", "-69", "-^7", "-^9",
    "-9", "-11", "-7b5", "h9", "-b6", "-#5", "9", "7b9", "7#9", "7#11", "7b5", "7#5",
    "9#11", "9b5", "9#5", "7b13", "7#9#5", "7#9b5", "7#9#11", "7b9#11", "7b9b5",
    "7b9#5", "7b9#9", "7b9b13", "7alt", "13", "13#11", "13b9", "13#9", "7b9sus",
    "7susadd3", "9sus", "13sus", "7b13sus", "11",
]

# The root spellings the chord browsers offer, and the twelve the diagram tables use.
BROWSER_ROOTS = ["C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#", "Gb", "G", "G#", "Ab",
                 "A", "A#", "Bb", "B"]
DIAGRAM_ROOTS = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
DIAGRAM_ROOT_RESPELL = {"C#": "Db", "D#": "Eb", "Gb": "F#", "G#": "Ab", "A#": "Bb",
                        "Cb": "B"}
ROOT_PITCH = {name: pc for pc, name in enumerate(DIAGRAM_ROOTS)}

# Diagram quality keys: these spellings share the fingering of another one.
DIAGRAM_QUALITY_RESPELL = {
    "^": "^7", "h": "h7", "-7b5": "h7", "11": "7sus", "7b13": "7#5", "7b5": "7#11",
    "9b5": "9#11", "7#9b5": "7#9#11", "7b9b5": "7b9#11", "7b9b13": "7b9#5",
}
# Chord-scale quality keys respell only these.
SCALE_QUALITY_RESPELL = {"^": "^7", "h": "h7", "-7b5": "h7", "11": "7sus"}

# Tones of every chord-scale key, lowest first, as scale grades.
CHORD_STRUCTURES = {
    "maj": "1-3-5", "5": "1-5", "2": "1-2-5", "add9": "1-3-5-9", "+": "1-3-#5",
    "o": "1-b3-b5", "sus": "1-4-5", "-": "1-b3-5", "^7": "1-3-5-7", "-7": "1-b3-5-b7",
    "7": "1-3-5-b7", "7sus": "1-4-5-b7", "h7": "1-b3-b5-b7", "o7": "1-b3-b5-bb7",
    "^9": "1-3-5-7-9", "^13": "1-3-5-7-9-13", "6": "1-3-5-6", "69": "1-3-5-6-9",
    "^7#11": "1-3-5-7-#11", "^9#11": "1-3-5-7-9-#11", "^7#5": "1-3-#5-7",
    "-6": "1-b3-5-6", "-69": "1-b3-5-6-9", "-^7": "1-b3-5-7", "-^9": "1-b3-5-7-9",
    "-9": "1-b3-5-b7-9", "-11": "1-b3-5-b7-9-11", "h9": "1-b3-b5-b7-9",
    "-b6": "1-b3-5-b6", "-#5": "1-b3-#5", "9": "1-3-5-b7-9", "7b9": "1-3-5-b7-b9",
    "7#9": "1-3-5-b7-#9", "7#11": "1-3-5-b7-#11", "7b5": "1-3-b5-b7", "7#5": "1-3-#5-b7",
    "9#11": "1-3-5-b7-9-#11", "9b5": "1-3-b5-b7-9", "9#5": "1-3-#5-b7-9",
    "7b13": "1-3-5-b7-b13", "7#9#5": "1-3-#5-b7-#9", "7#9b5": "1-3-b5-b7-#9",
    "7#9#11": "1-3-5-b7-#9-#11", "7b9#11": "1-3-5-b7-b9-#11", "7b9b5": "1-3-b5-b7-b9",
    "7b9#5": "1-3-#5-b7-b9", "7b9#9": "1-3-5-b7-b9-#9", "7b9b13": "1-3-5-b7-b9-b13",
    "7alt": "1-3-b7-#9-b13", "13": "1-3-5-b7-9-13", "13#11": "1-3-5-b7-9-#11-13",
    "13b9": "1-3-5-b7-b9-13", "13#9": "1-3-5-b7-#9-13", "7b9sus": "1-4-5-b7-b9",
    "7susadd3": "1-3-4-5-b7", "9sus": "1-4-5-b7-9", "13sus": "1-4-5-b7-9-13",
    "7b13sus": "1-4-5-b7-b13",
}

MAJOR_SCALE_SEMITONES = [0, 2, 4, 5, 7, 9, 11]


def diagram_root(root):
    return DIAGRAM_ROOT_RESPELL.get(root, root)


def diagram_quality(quality):
    return DIAGRAM_QUALITY_RESPELL.get(quality, quality)


def scale_quality(quality):
    return SCALE_QUALITY_RESPELL.get(quality, quality)


def diagram_quality_keys():
    """Every diagram quality key a chart chord can reach, "maj" first."""
    keys = ["maj"]
    for quality in CHART_QUALITIES:
        key = diagram_quality(quality)
        if key not in keys:
            keys.append(key)
    # A free quality "*7b9#5*" reaches "7b9b13" through the typed-spelling table.
    if "7b9b13" not in keys:
        keys.append("7b9b13")
    return keys


def scale_quality_keys():
    keys = ["maj"]
    for quality in CHART_QUALITIES:
        key = scale_quality(quality)
        if key not in keys:
            keys.append(key)
    return keys


def spellings_of_diagram_key(key):
    """The chart-scale keys whose chords show the diagram filed under `key`."""
    spellings = [q for q in ["maj"] + CHART_QUALITIES if diagram_quality(q) == key]
    if key == "7b9b13":
        spellings.append("7b9b13")
    return sorted({scale_quality(q) for q in spellings})


def grade_semitones(grade):
    """'b3' -> 3, '#11' -> 18, '13' -> 21: semitones above the root."""
    accidental = 0
    while grade and grade[0] in "b#":
        accidental += -1 if grade[0] == "b" else 1
        grade = grade[1:]
    degree = int(grade)
    octave, step = divmod(degree - 1, 7)
    return 12 * octave + MAJOR_SCALE_SEMITONES[step] + accidental


def structure_grades(key):
    return CHORD_STRUCTURES[key].split("-")


def structure_pitch_classes(key):
    return {grade_semitones(g) % 12 for g in structure_grades(key)}


def optional_grades(grades):
    """Tones an instrument may leave out of a chord.

    The perfect fifth goes when the chord has four tones or more; the ninth goes when a
    thirteenth or a natural eleventh is there to carry the colour.
    """
    optional = set()
    if len(grades) >= 4 and "5" in grades:
        optional.add("5")
    if "9" in grades and ("13" in grades or "11" in grades):
        optional.add("9")
    return optional


def required_pitch_classes(key):
    """Pitch classes every voicing of the key (and of each spelling sharing it) must hold."""
    grades = structure_grades(key)
    optional = optional_grades(grades)
    required = {grade_semitones(g) % 12 for g in grades if g not in optional}
    return required


def third_and_seventh(key):
    """Pitch classes of the chord's third and seventh grades: a rootless shape stands on
    one of them, as a jazz guitarist plays it."""
    return {grade_semitones(g) % 12 for g in structure_grades(key)
            if g.lstrip("b#") in ("3", "7")}
