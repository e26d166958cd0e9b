"""The acceptance charts: chart token strings built from a bar model, so that every
check knows, without parsing the chart again, which bars a performance plays, in
which meter, with which chords at which beats, and which bars open or close a
section.

Only layouts whose beat codes are plain are written: in 4/4 and 3/4 a bar's cells
equal its beats (the widths are the codes); every other meter holds one chord per
bar, or two in 2/4, so a chord's start is always known in quarter notes.
"""
import os

NOTE_VALUES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
               "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11, "Cb": 11}
X8_REFUSED = ("38", "58", "78")


class Chord:
    def __init__(self, text, beats):
        """text: "C^7", "D-7/C", "maj" and "n" spellings aside ("C" is the triad, "n" N.C.)."""
        self.text, self.beats = text, beats
        self.no_chord = text == "n"
        if self.no_chord:
            self.root, self.quality, self.bass = "C", "n", ""
            return
        root_len = 2 if len(text) > 1 and text[1] in "#b" else 1
        self.root = text[:root_len]
        rest = text[root_len:]
        self.quality, _, self.bass = rest.partition("/")

    def target_pitch_class(self):
        """The note a bass line should stand on: the slash bass, else the root."""
        return NOTE_VALUES[self.bass or self.root]

    def token(self, cells, followed_by_chord):
        text = self.text + " " * (cells - 1)
        return text + ("," if followed_by_chord and cells == 1 else "")


class Bar:
    def __init__(self, meter, chords, opening="|", mark="", ending=""):
        self.meter, self.chords = meter, chords
        self.opening, self.mark, self.ending = opening, mark, ending
        self.kind = "middle"


def bar(meter, *chords, opening="|", mark="", ending=""):
    """chords: (text, beats) pairs; a bare text fills the bar."""
    beats = {"24": 2, "34": 3, "44": 4, "54": 5, "64": 6, "74": 7, "22": 4, "32": 6}.get(meter)
    parsed = [Chord(c, beats) if isinstance(c, str) else Chord(*c) for c in chords]
    return Bar(meter, parsed, opening, mark, ending)


class AcceptanceChart:
    def __init__(self, name, bars, repeat=None):
        """repeat: (first, n1, n2) written-bar indexes of "{", "N1" and "N2", or None.
        A bar opening with "" follows a "}" directly (the second ending)."""
        self.name, self.bars, self.repeat = name, bars, repeat
        for i, b in enumerate(bars):
            b.close = self._close(i)
            b.kind = "first" if b.opening in ("[", "{", "") else "middle"
            if b.close in ("]", "}", "Z"):
                b.kind = "last"

    def _close(self, i):
        if self.repeat and i == self.repeat[1]:
            return "}"
        if i + 1 == len(self.bars):
            return "Z"
        return "]" if self.bars[i + 1].opening in ("[", "{") else ""

    def tokens(self):
        text, meter = "", None
        for b in self.bars:
            text += ("*" + b.mark if b.mark else "") + b.opening
            text += ("N" + b.ending) if b.ending else ""
            if b.meter != meter:
                text += "T" + b.meter
                meter = b.meter
            for j, c in enumerate(b.chords):
                cells = c.beats if b.meter in ("44", "34") else 1
                text += c.token(cells, j + 1 < len(b.chords))
            text += b.close
        return text

    def unfolded(self):
        """Written bars in playing order: a "{ ... N1 ... } N2 ..." repeat plays twice."""
        if not self.repeat:
            return list(self.bars)
        first, n1, n2 = self.repeat
        return self.bars[:n2] + self.bars[first:n1] + self.bars[n2:]


def read_qualities(source_dir):
    path = os.path.join(source_dir, "src", "engine", "data", "voicings", "qualities.tsv")
    with open(path, encoding="utf-8") as f:
        return [line.split("\t")[0] for line in f if line.strip() and not line.startswith("#")]


# Roots walk the cycle of fourths so that every bar change moves the bass.
CYCLE = ["C", "F", "Bb", "Eb", "Ab", "Db", "F#", "B", "E", "A", "D", "G"]


def quality_chart(qualities):
    """Every generic quality once, two chords a bar, roots around the cycle."""
    chords = []
    for i, q in enumerate(qualities):
        if q == "n":
            chords.append("n")
        else:
            chords.append(CYCLE[i % 12] + ("" if q == "maj" else q))
    if len(chords) % 2:
        chords.append("G7")
    bars = [bar("44", (chords[i], 2), (chords[i + 1], 2)) for i in range(0, len(chords), 2)]
    bars[0].opening = "["
    return AcceptanceChart("qualities", bars)


def aaba_chart():
    """32-bar song form with A/B marks, the first A repeated with first and second
    endings, slash chords and an N.C. bar."""
    def a_section(opening, ending_bars):
        return [bar("44", "C^7", opening=opening, mark="A"),
                bar("44", ("A-7", 2), ("A-7/G", 2)), bar("44", ("D-7", 2), ("G7", 2)),
                bar("44", ("E-7", 2), ("A7", 2)), bar("44", ("D-7", 2), ("G7", 2)),
                bar("44", "C^7/E"), bar("44", ("F^7", 2), ("F#o7", 2))] + ending_bars
    first = a_section("{", [bar("44", "G7sus", ending="1"),
                            bar("44", ("C6", 2), ("G7", 2), opening="", ending="2")])
    bridge = [bar("44", "G-7", opening="[", mark="B"), bar("44", "C7"), bar("44", "F^7"),
              bar("44", "n"), bar("44", "A-7"), bar("44", "D7"), bar("44", "D-7"),
              bar("44", "G7")]
    last = a_section("[", [bar("44", "C6")])
    return AcceptanceChart("aaba", first + bridge + last, repeat=(0, 7, 8))


def abac_chart():
    """ABAC in 4/4 with marks; C ends on the dominant, so the closing bar is the tonic."""
    a = [("C^7", "A7"), ("D-7", "G7"), ("E-7", "A7/C#"), ("D-7", "G7")]
    sections = [("A", a), ("B", [("F^7", "Bb7"), ("E-7", "A7"), ("D7", "D7/F#"), ("G7sus", "G7")]),
                ("A", a), ("C", [("F^7", "F-6"), ("E-7", "A7"), ("D-7", "G7"), ("C6", "G7")])]
    bars = []
    for mark, pairs in sections:
        for i, (x, y) in enumerate(pairs):
            bars.append(bar("44", (x, 2), (y, 2), opening="[" if i == 0 else "|",
                            mark=mark if i == 0 else ""))
    return AcceptanceChart("abac", bars)


def waltz_chart():
    return AcceptanceChart("waltz", [
        bar("34", "F^7", opening="[", mark="A"), bar("34", ("G-7", 2), ("C7", 1)),
        bar("34", "A-7"), bar("34", ("D7", 1), ("D7/F#", 2)), bar("34", "G-7"),
        bar("34", "C7"), bar("34", "F6"), bar("34", "C7")])


def odd_chart():
    """2/4, 5/4, 6/4 and 7/4 in one chart: meter changes mid-section."""
    return AcceptanceChart("odd", [
        bar("54", "E-7", opening="["), bar("54", "A7"), bar("24", ("D-7", 1), ("G7", 1)),
        bar("64", "C^7"), bar("64", "F#h7"), bar("74", "B7"), bar("74", "E-7"),
        bar("24", "A7")])


def cut_chart():
    """2/2 plays as 4/4 and 3/2 as 6/4 in every style."""
    return AcceptanceChart("cut", [
        bar("22", "Bb^7", opening="["), bar("22", "G7"), bar("32", "C-7"), bar("32", "F7"),
        bar("22", "D-7"), bar("22", "G7"), bar("22", "C-7"), bar("22", "F7")])


def compound_chart():
    """6/8, 9/8 and 12/8: rewritten to 2/4, 3/4 and 4/4 by swing styles."""
    return AcceptanceChart("compound", [
        bar("68", "D-", opening="["), bar("68", "A7"), bar("98", "D-"), bar("98", "Bb7"),
        bar("12", "G-7"), bar("12", "A7"), bar("68", "D-")])


def eighths_chart():
    """3/8, 5/8 and 7/8: refused by swing styles, played by straight ones."""
    return AcceptanceChart("eighths", [
        bar("38", "A-", opening="["), bar("38", "E7"), bar("58", "A-"), bar("58", "D-"),
        bar("78", "G7"), bar("78", "C^7"), bar("58", "E7")])


def acceptance_charts(source_dir):
    return [aaba_chart(), abac_chart(), waltz_chart(), odd_chart(), cut_chart(),
            compound_chart(), eighths_chart(), quality_chart(read_qualities(source_dir))]
