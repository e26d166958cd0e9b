#!/usr/bin/env python3
"""Writes Exercises.plist, the practice charts a new library starts with.

Run from this folder:  python3 make_exercises.py
The output is committed; edit the charts here, never the plist by hand.

Each record has the five keys of the library file. The charts are kept plain:
the reader passes any text without the scramble tag through unchanged, so the
charts stay readable and reviewable in the repository.

Charts use four cells per bar (a chord and three blanks, or two chords with
one blank each), so a row of the chart holds four bars.
"""
from xml.sax.saxutils import escape

# Stored last name first, as the library keeps every composer; lists and charts
# flip two-word names back, so it reads "Zorvi Exercises".
COMPOSER = "Exercises Zorvi"


def bar(*chords):
    """One bar of four cells: one chord over four cells, two over two each."""
    if len(chords) == 1:
        return chords[0] + "   "
    if len(chords) == 2:
        return chords[0] + " " + chords[1] + " "
    if len(chords) == 4:
        return "".join(chords)
    raise ValueError(chords)


def bars(layout):
    """'D-7 G7 | C^7' -> cells of each bar, joined by plain bar lines."""
    return "|".join(bar(*b.split()) for b in layout.split("|"))


def section(mark, layout, opener="[", closer="]", meter=""):
    head = ("*" + mark if mark else "") + opener + meter
    return head + bars(layout) + closer


# ii-V-I through the cycle of fourths, one key per row.
MAJOR_TWO_FIVE_ONE = [
    ("D-7", "G7", "C^7"), ("G-7", "C7", "F^7"), ("C-7", "F7", "Bb^7"),
    ("F-7", "Bb7", "Eb^7"), ("Bb-7", "Eb7", "Ab^7"), ("Eb-7", "Ab7", "Db^7"),
    ("Ab-7", "Db7", "Gb^7"), ("C#-7", "F#7", "B^7"), ("F#-7", "B7", "E^7"),
    ("B-7", "E7", "A^7"), ("E-7", "A7", "D^7"), ("A-7", "D7", "G^7"),
]
MINOR_TWO_FIVE_ONE = [
    ("Eh7", "A7b9", "D-6"), ("Ah7", "D7b9", "G-6"), ("Dh7", "G7b9", "C-6"),
    ("Gh7", "C7b9", "F-6"), ("Ch7", "F7b9", "Bb-6"), ("Fh7", "Bb7b9", "Eb-6"),
    ("A#h7", "D#7b9", "G#-6"), ("D#h7", "G#7b9", "C#-6"), ("G#h7", "C#7b9", "F#-6"),
    ("C#h7", "F#7b9", "B-6"), ("F#h7", "B7b9", "E-6"), ("Bh7", "E7b9", "A-6"),
]


def all_keys(cadences, meter="T44"):
    rows = []
    for i, (two, five, one) in enumerate(cadences):
        closer = "Z" if i == len(cadences) - 1 else "]"
        rows.append(section("", f"{two}|{five}|{one}|{one}", "[", closer,
                            meter if i == 0 else ""))
    return "".join(rows)


def all_keys_short(cadences):
    """Two-bar cadences, two keys per row: ii and V share a bar."""
    rows = []
    for i in range(0, len(cadences), 2):
        (a2, a5, a1), (b2, b5, b1) = cadences[i], cadences[i + 1]
        closer = "Z" if i + 2 == len(cadences) else "]"
        rows.append(section("", f"{a2} {a5}|{a1}|{b2} {b5}|{b1}", "[", closer,
                            "T44" if i == 0 else ""))
    return "".join(rows)


SONGS = [
    ("II-V-I Major in All Keys", "Medium Swing", "C", all_keys(MAJOR_TWO_FIVE_ONE)),
    ("II-V-I Minor in All Keys", "Medium Swing", "D-", all_keys(MINOR_TWO_FIVE_ONE)),
    ("II-V-I Major, Two-Bar Cadences", "Up Tempo Swing", "C",
     all_keys_short(MAJOR_TWO_FIVE_ONE)),
    ("II-V-I Minor, Two-Bar Cadences", "Bossa Nova", "D-",
     all_keys_short(MINOR_TWO_FIVE_ONE)),
    ("Jazz Blues in F", "Medium Swing", "F",
     section("A", "F7|Bb7|F7|C-7 F7", "[", "]", "T44")
     + section("", "Bb7|Bo7|F7|D7b9")
     + section("", "G-7|C7|F7 D7|G-7 C7", "[", "Z")),
    ("Jazz Blues in Bb, Three Choruses", "Medium Up Swing", "Bb",
     "<3x>" + section("A", "Bb7|Eb7|Bb7|F-7 Bb7", "{", "|", "T44")
     + bars("Eb7|Eo7|Bb7|G7b9") + "|"
     + bars("C-7|F7|Bb7 G7|C-7 F7") + "}"
     + section("", "Bb6", "[", "Z")),
    ("Descending Blues", "Up Tempo Swing", "F",
     section("A", "F^7|Eh7 A7b9|D-7 G7|C-7 F7", "[", "]", "T44")
     + section("", "Bb7|Bb-7 Eb7|A-7 D7|Ab-7 Db7")
     + section("", "G-7|C7|F^7 D7|G-7 C7", "[", "Z")),
    ("Minor Blues in C", "Medium Swing", "C-",
     section("A", "C-7|C-7|C-7|C-7", "[", "]", "T44")
     + section("", "F-7|F-7|C-7|C-7")
     + section("", "Ab7|G7#9|C-7|Dh7 G7b9", "[", "Z")),
    ("Shuffle Blues in A", "Shuffle", "A",
     section("A", "A7|D7|A7|A7", "{", "|", "T44")
     + bars("D7|D7|A7|A7") + "|" + bars("E7|D7|A7|E7") + "}"
     + section("", "A7", "[", "Z")),
    ("Twelve-Eight Blues in G", "Slow Rock", "G",
     section("A", "G7|C7|G7|G7", "[", "]", "T12")
     + section("", "C7|C7|G7|G7")
     + section("", "D7|C7|G7|D7", "[", "Z")),
    ("Second Line Blues", "Second Line", "Bb",
     section("A", "Bb7|Bb7|Bb7|Bb7", "[", "]", "T44")
     + section("", "Eb7|Eb7|Bb7|Bb7")
     + section("", "F7|Eb7|Bb7|F7", "[", "Z")),
    ("Rhythm Changes in Bb", "Up Tempo Swing", "Bb",
     "*A{T44" + bars("Bb^7 G-7|C-7 F7|D-7 G-7|C-7 F7") + "|"
     + bars("F-7 Bb7|Eb^7 Eo7") + "|N1" + bars("D-7 G7|C-7 F7") + "}"
     + "N2" + bars("C-7 F7|Bb6") + "]"
     + section("B", "D7|D7|G7|G7") + section("", "C7|C7|F7|F7")
     + section("A", "Bb^7 G-7|C-7 F7|D-7 G-7|C-7 F7")
     + section("", "F-7 Bb7|Eb^7 Eo7|C-7 F7|Bb6", "[", "Z")),
    ("Dorian Vamp", "Medium Up Swing", "D-",
     "*A[T44D-7   |x   |x   |x   |x   |x   |x   |x   ]"
     "[D-7   |x   |x   |x   |x   |x   |x   |x   ]"
     "*B[Eb-7   |x   |x   |x   |x   |x   |x   |x   ]"
     "*A[D-7   |x   |x   |x   |x   |x   |x   |x   Z"),
    ("Mixolydian Vamp", "Funk", "G",
     "*A{T44G7sus   |F7sus   |r   |    |G7sus   |F7sus   |C7sus   |D7sus   }"
     "[G7   Z"),
    ("Phrygian Vamp", "Latin", "E-",
     section("A", "E-7|E-7|F^7#11|F^7#11", "{", "|", "T44")
     + bars("E-7|E-7|D-7|F^7#11") + "}" + section("", "E-7", "[", "Z")),
    ("Lydian Float", "Even 8ths", "D",
     section("A", "D^7#11|D^7#11|C^7#11|C^7#11", "[", "]", "T44")
     + section("", "Bb^7#11|Bb^7#11|Eb^7#11|D^7#11", "[", "Z")),
    ("Five-Four Vamp", "Even 8ths", "E-",
     section("A", "E-7|A7sus|E-7|A7sus", "{", "|", "T54")
     + bars("C^7|B7sus|E-7|B7alt") + "}" + section("", "E-7", "[", "Z")),
    ("Practice Waltz", "Medium Swing", "F",
     section("A", "F^7|E-7 A7|D-7|G7", "[", "]", "T34")
     + section("", "C-7|F7|Bb^7|Bb-7 Eb7")
     + section("B", "A-7|D7|G-7|C7")
     + section("", "A-7 D7|G-7 C7|F^7|G-7 C7", "[", "Z")),
    ("Bossa Practice", "Bossa Nova", "C",
     section("A", "C^7|C^7|D7#11|D7#11", "{", "|", "T44")
     + bars("D-7|G7") + "|N1" + bars("C^7|D-7 G7") + "}"
     + "N2" + bars("C^7|C^7") + "]"
     + section("B", "F^7|F^7|Bb7|Bb7") + section("", "E-7|A7|D-7|G7")
     + section("A", "C^7|C^7|D7#11|D7#11")
     + section("", "D-7|G7|C6|C6", "[", "Z")),
    ("Samba Practice", "Brazil: Samba", "D",
     section("A", "D^7|D^7|E-7|A7", "[", "]", "T24")
     + section("", "E-7|A7|D^7|A7", "[", "Z")),
    ("Sign and Coda", "Medium Swing", "F",
     "*i[T44" + bars("F^7|D-7|G-7|C7") + "]"
     + "*A[S" + bars("F^7|A-7 D7|G-7|C7") + "|" + bars("F^7|Bb7|A-7 D7|G-7 C7") + "]"
     + "*B[" + bars("A-7|D7|G-7|C7") + "|Q" + bars("F^7|D7|G-7")
     + "|C7 <D.S. al Coda>  ]"
     + "[Q" + bars("F^7|D7 G7|G-7 C7|F6") + "Z"),
    ("Top to Fine", "Ballad Swing", "Bb",
     section("A", "Bb^7|G-7|C-7|F7", "[", "|", "T44") + bars("D-7|G7|C-7|F7") + "]"
     + "*B[" + bars("Eb^7|Ab7|D-7|G7") + "|" + bars("C-7|F7|Bb^7")
     + "|Bb6 <Fine>  ]"
     + "*C[" + bars("D-7 G7|C-7 F7|D-7 G7|C-7 F7") + "|" + bars("Eb^7|Eo7|C-7")
     + "|F7 <D.C. al Fine>  Z"),
    ("Top to Coda", "Medium Up Swing", "G",
     "*A[T44" + bars("G^7|E-7|A-7|D7") + "|" + bars("B-7 E7|A-7 D7") + "|Q"
     + bars("G^7|D7") + "]"
     + "*B[" + bars("C^7|F7|B-7|E7") + "|" + bars("A-7|D7|G^7")
     + "|A-7 D7<D.C. al Coda> ]"
     + "[Q" + bars("C^7|C-7 F7|B-7 E7|A-7 D7") + "|" + bars("G6") + "Z"),
    ("Changing Meters", "Even 8ths", "D",
     "*A[T44" + bars("D^7|G^7") + "|T34" + bars("E-7|A7") + "]"
     + "[T44" + bars("D^7|B-7") + "|T24E-7 |A7 ]"
     + "[T54" + bars("G^7|F#-7") + "|T44" + bars("E-7 A7|D^7") + "Z"),
    ("Breaks and N.C.", "Funk", "E",
     "*A[T44E7#9   |E7#9   |E7#9   |n   |A7   |A7   |E7#9   |n   ]"
     "[B7#9   |A7#9   |E7#9   |n   Z"),
    ("Turnarounds in C", "Medium Swing", "C",
     section("A", "C^7 A7b9|D-7 G7|E-7 A7|D-7 G7", "[", "]", "T44")
     + section("", "C^7 Eb7|D-7 Db7|C^7 Ab7|G7 Db7")
     + section("", "C6 Ebo7|D-7 G7|E-7 Eb7|D-7 Db^7", "[", "Z")),
    ("Major Thirds Cycle", "Up Tempo Swing", "C",
     section("A", "C^7 Eb7|Ab^7 B7|E^7 G7|C^7", "[", "]", "T44")
     + section("", "D-7 G7|C^7 Eb7|Ab^7 B7|E^7")
     + section("", "F#-7 B7|E^7 G7|C^7 Eb7|Ab^7 G7", "[", "Z")),
    ("Diatonic Cycle in C", "Medium Swing", "C",
     section("A", "C^7|F^7|Bh7|E7", "[", "]", "T44")
     + section("", "A-7|D-7|G7|C^7", "[", "Z")),
    ("Diatonic Cycle in A Minor", "Bossa Nova", "A-",
     section("A", "A-7|D-7|G7|C^7", "[", "]", "T44")
     + section("", "F^7|Bh7|E7b9|A-6", "[", "Z")),
    ("Dominant Cycle", "Up Tempo Swing", "C",
     section("A", "E7|A7|D7|G7", "[", "]", "T44")
     + section("", "C7|F7|Bb7|Eb7")
     + section("", "Ab7|Db7|Gb7|B7", "[", "Z")),
    ("Tritone Substitutes", "Medium Swing", "C",
     section("A", "D-7 Db7|C^7|E-7 Eb7|D-7 Db7", "[", "]", "T44")
     + section("", "G-7 Gb7|F^7|F-7 E7|Eb^7 Db7", "[", "Z")),
    ("Minor Swing Study", "Gypsy Jazz", "A-",
     section("A", "A-6|A-6|D-6|D-6", "[", "]", "T44")
     + section("", "E7|E7|A-6|A-6")
     + section("B", "D-6|D-6|A-6|A-6") + section("", "F7|E7|A-6|E7", "[", "Z")),
    ("Minor Ballad", "Ballad Even", "C-",
     section("A", "C-^7|C-7|Ah7|D7b9", "[", "]", "T44")
     + section("", "G-7|C7b9|F-6|Bb7")
     + section("", "Eb^7|Ab^7|Dh7|G7alt", "[", "Z")),
    ("Cha Cha Practice", "Cuba: Cha Cha Cha", "C",
     section("A", "C^7|A-7|D-7|G7", "{", "|", "T44") + bars("E-7|A7|D-7|G7") + "}"
     + section("", "C6", "[", "Z")),
    ("Tango Study", "Argentina: Tango", "A-",
     section("A", "A-|A-|E7|E7", "[", "]", "T24")
     + section("", "E7|E7|A-|A-")
     + section("", "D-|A-|E7|A-", "[", "Z")),
    ("Afro Twelve-Eight Vamp", "Afro 12/8", "F-",
     section("A", "F-7|F-7|Gh7|C7b9", "{", "|", "T12") + bars("F-7|Db^7|Gh7|C7b9") + "}"
     + section("", "F-7", "[", "Z")),
    ("Rock Riff in E", "Rock", "E",
     section("A", "E5|E5|G5 A5|E5", "{", "|", "T44") + bars("A5|A5|G5 A5|B5") + "}"
     + section("", "E5", "[", "Z")),
    ("One Drop in G", "Reggae", "G",
     section("A", "G|C|G|D", "{", "|", "T44") + bars("G|C|D|G") + "}"
     + section("", "G", "[", "Z")),
]

def record(title, style, key, chart):
    fields = [("title", title), ("composer", COMPOSER), ("style", style),
              ("keySignature", key), ("chordProgression", chart)]
    lines = ["\t<dict>"]
    for name, value in fields:
        lines.append(f"\t\t<key>{name}</key>")
        lines.append(f"\t\t<string>{escape(value)}</string>")
    lines.append("\t</dict>")
    return "\n".join(lines)


def main():
    titles = [s[0] for s in SONGS]
    assert len(titles) == len(set(titles)), "titles must be unique"
    assert 20 <= len(SONGS) <= 40
    body = "\n".join(record(*s) for s in SONGS)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<array>\n' + body + "\n</array>\n</plist>\n")
    with open("Exercises.plist", "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
