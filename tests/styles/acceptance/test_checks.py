#!/usr/bin/python3
"""The acceptance checks themselves, on small hand-made files: each case holds one
fault the checks exist to find."""
import json
import os
import sys
import tempfile
import unittest

import mido

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import charts  # noqa: E402
import midi_checks  # noqa: E402
import musical  # noqa: E402
import performance  # noqa: E402
import floors  # noqa: E402
import rules  # noqa: E402
import run_acceptance  # noqa: E402
import tables  # noqa: E402

RECORD = {"className": "TestStyle", "isSwing": False, "defaultTempo": 120,
          "harmony": {"pickupTicks": 480}, "drums": {"stop": "00 99 24 40 83 60 89 24 00"}}


def two_bar_chart():
    return charts.AcceptanceChart("t", [charts.bar("44", ("C7", 2), ("F7", 2), opening="["),
                                        charts.bar("44", "G7")])


def build_file(path, bass_line, shift_piano=0, hang=False, drum_beats=(0, 1, 2, 3),
               conductor_meters=((0, 4),), piano_meter=False):
    """One bar of count-in, the two bars of two_bar_chart(), a one-bar closing chord;
    the conductor's meters are (tick, quarters) pairs."""
    midi = mido.MidiFile(type=1, ticks_per_beat=480)
    conductor, now = mido.MidiTrack(), 0
    for tick, quarters in conductor_meters:
        conductor.append(mido.MetaMessage("time_signature", numerator=quarters, denominator=4,
                                          time=tick - now))
        now = tick
    piano = mido.MidiTrack([mido.MetaMessage("track_name", name="Piano"),
                            mido.Message("note_on", note=60, velocity=0, channel=0, time=1920)])
    if piano_meter:
        piano.append(mido.MetaMessage("time_signature", numerator=4, denominator=4))
    piano += [mido.Message("note_on", note=64, velocity=70, channel=0, time=shift_piano),
              mido.Message("note_off", note=64, channel=0, time=3840 if not hang else 0)]
    if hang:
        piano.append(mido.Message("note_on", note=67, velocity=70, channel=0, time=3840))
    piano += [mido.Message("note_on", note=60, velocity=50, channel=0),
              mido.Message("note_off", note=60, channel=0, time=1920),
              mido.MetaMessage("end_of_track", time=1)]
    bass = mido.MidiTrack([mido.MetaMessage("track_name", name="Bass")])
    now = 0
    for start, note in bass_line:
        bass.append(mido.Message("note_on", note=note, velocity=100, channel=1, time=start - now))
        bass.append(mido.Message("note_off", note=note, channel=1, time=400))
        now = start + 400
    bass.append(mido.Message("note_on", note=31, velocity=100, channel=1, time=5760 - now))
    bass += [mido.Message("note_off", note=31, channel=1, time=1920),
             mido.MetaMessage("end_of_track", time=1)]
    drums = mido.MidiTrack([mido.MetaMessage("track_name", name="Drums")])
    now = 0
    for bar in range(2):
        for beat in drum_beats:
            tick = 1920 + bar * 1920 + beat * 480
            drums.append(mido.Message("note_on", note=51, velocity=90, channel=9, time=tick - now))
            drums.append(mido.Message("note_off", note=51, channel=9, time=100))
            now = tick + 100
    drums.append(mido.Message("note_on", note=36, velocity=64, channel=9, time=5760 - now))
    drums += [mido.Message("note_off", note=36, channel=9, time=480),
              mido.MetaMessage("end_of_track", time=1)]
    click = mido.MidiTrack([mido.MetaMessage("track_name", name="Click"),
                            mido.Message("note_on", note=56, velocity=127, channel=6),
                            mido.Message("note_off", note=56, channel=6, time=1920),
                            mido.MetaMessage("end_of_track", time=1)])
    midi.tracks += [conductor, piano, bass, drums, click]
    midi.save(path)


WALK = [(1920, 36), (2400, 40), (2880, 41), (3360, 45), (3840, 47), (4320, 43), (4800, 41),
        (5280, 38)]
FINALS = {"Piano": {1920}, "Bass": {1920}}


class FrameTest(unittest.TestCase):
    def frame(self, **kwargs):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.mid")
            build_file(path, WALK, **kwargs)
            midi, tracks = midi_checks.read(path)
        count_in, played = performance.performance(two_bar_chart(), RECORD, 1, 0, 120)
        return midi_checks.check_frame(midi, tracks, RECORD, count_in, played, FINALS), tracks, played

    def test_sound_file_has_no_findings(self):
        problems, _, _ = self.frame()
        self.assertEqual(problems, [])

    def test_faults_are_found(self):
        cases = [("hanging note", {"hang": True}, "never released"),
                 ("piano out of line", {"shift_piano": 80}, "out of line"),
                 ("meter in the piano track", {"piano_meter": True}, "belong to the conductor"),
                 ("meter off the bar line", {"conductor_meters": ((0, 4), (2080, 4))},
                  "not on a bar line"),
                 ("meter of another length", {"conductor_meters": ((0, 4), (3840, 3))},
                  "in a bar of 1920 ticks"),
                 ("first meter not the first bar's", {"conductor_meters": ((0, 3),)},
                  "the first bar lasts")]
        for name, kwargs, text in cases:
            with self.subTest(name):
                problems, _, _ = self.frame(**kwargs)
                self.assertTrue(any(text in p for p in problems), problems)

    def test_bass_figures(self):
        _, tracks, played = self.frame()
        roots, approaches = musical.bass_figures(tracks[1].notes, played)
        # C7 and F7 start on their roots, G7 on its third; E leads to F (a half
        # step), A to G (a whole step); the last chord has nothing to approach.
        self.assertEqual((roots.hits, roots.total), (2, 3))
        self.assertEqual((approaches.hits, approaches.total), (2, 2))

    def test_drum_figure_finds_a_missing_beat(self):
        figure = [{"name": "ride", "notes": [51], "positions": {"*": "beats"}}]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.mid")
            build_file(path, WALK, drum_beats=(0, 1, 3))
            _, tracks = midi_checks.read(path)
        _, played = performance.performance(two_bar_chart(), RECORD, 1, 0, 120)
        tally, missing = musical.drum_figure(tracks[2].notes, played, figure)
        self.assertEqual((tally.hits, tally.total), (0, 2))
        self.assertEqual(missing, {"ride": 2})


def conductor_file(meters):
    """A file whose conductor holds the meters, (tick, numerator, denominator) each."""
    midi = mido.MidiFile(type=1, ticks_per_beat=480)
    conductor, now = mido.MidiTrack(), 0
    for tick, numerator, denominator in meters:
        conductor.append(mido.MetaMessage("time_signature", numerator=numerator,
                                          denominator=denominator, time=tick - now))
        now = tick
    midi.tracks.append(conductor)
    return midi


class LeadTest(unittest.TestCase):
    """Without a count-in the music starts a beat into the file: that beat is a bar of
    its own, the first bar's meter following on the first bar's line."""

    def test_a_lead_bar_before_the_first_bar(self):
        _, played = performance.performance(two_bar_chart(), RECORD, 1, 3, 120)
        self.assertEqual(played[0].start, 480)
        self.assertEqual(midi_checks.check_meters(conductor_file([(0, 1, 4), (480, 4, 4)]),
                                                  played), [])
        cases = [("the first bar's meter from the file's start", [(0, 4, 4)],
                  "the lead before the first bar lasts"),
                 ("a lead of another length", [(0, 2, 4), (480, 4, 4)],
                  "the lead before the first bar lasts"),
                 ("no meter on the first bar's line", [(0, 1, 4)], "on the first bar's line")]
        for name, meters, text in cases:
            with self.subTest(name):
                problems = midi_checks.check_meters(conductor_file(meters), played)
                self.assertTrue(any(text in p for p in problems), problems)


class ChartTest(unittest.TestCase):
    def test_repeat_with_endings_unfolds_and_marks_sections(self):
        chart = charts.aaba_chart()
        played = chart.unfolded()
        self.assertEqual(len(played), 32)
        self.assertEqual([b.kind for b in played[7:9]], ["last", "first"])
        self.assertIn("}N2", chart.tokens())
        self.assertTrue(chart.tokens().startswith("*A{T44C^7"))

    def test_double_time_doubles_every_bar(self):
        record = dict(RECORD, className=performance.DOUBLE_TIME, isSwing=True)
        _, played = performance.performance(two_bar_chart(), record, 1, 0, 240)
        self.assertEqual([(b.start, len(b.chords)) for b in played],
                         [(1920, 1), (3840, 1), (5760, 1), (7680, 0)])

    def test_refusals(self):
        swing = dict(RECORD, isSwing=True)
        self.assertEqual(performance.refusal(charts.eighths_chart(), swing),
                         "PLAYER_CANNOT_PLAY_X8_ERROR")
        self.assertIsNone(performance.refusal(charts.compound_chart(), swing))
        self.assertIsNone(performance.refusal(charts.eighths_chart(), RECORD))


class TablesAndRulesTest(unittest.TestCase):
    def test_identical_alternatives_ignore_hex_case_not_placeholders(self):
        rows = [("lines", "4root", "a", "00 91 R24 64 8f 00 81 R24 00"),
                ("lines", "4root", "a", "00 91 R24 64 8F 00 81 R24 00"),
                ("rhythms", "1", "a", "00 90 m1 40 83 60 80 m1 00"),
                ("rhythms", "1", "a", "00 90 M1 40 83 60 80 M1 00")]
        self.assertEqual(tables.identical_alternatives(rows), ["lines 4root"])

    def test_text_ticks_reads_placeholders_and_running_status(self):
        self.assertEqual(midi_checks.text_ticks("00 90 m1 40 00 m2 40 83 60 80 m1 00 00 m2 00"), 480)

    def test_an_unallowed_repeat_fails_without_a_threshold(self):
        figures = {"drumFigureShare": None, "identicalAlternatives": 1,
                   "identicalKeys": ["lines 4root"]}
        found = run_acceptance.threshold_findings("S", {"thresholds": {}}, figures)
        self.assertEqual(len(found), 1)
        self.assertIn("lines 4root", found[0])

    def test_floor_rule(self):
        cases = [((1.0, 1.0), 1.0), ((0.99, 1.0), 0.9), ((0.91, 0.95), 0.85),
                 ((0.60, 0.70), 0.55), ((0.02, 0.05), 0.0)]
        for (low, high), floor in cases:
            self.assertEqual(floors.floor_of(low, high), floor, (low, high))

    def test_a_style_named_twice_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in ("a.json", "b.json"):
                with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                    json.dump({"styles": {"X": {}}}, f)
            with self.assertRaises(rules.RulesError):
                rules.load(tmp, {"X"}, [])

    def test_fixture_defaults_yield_to_a_named_style(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "fixtures.json"), "w", encoding="utf-8") as f:
                json.dump({"fixtureStyles": True, "defaults": {"walkingBass": False}}, f)
            with open(os.path.join(tmp, "swing.json"), "w", encoding="utf-8") as f:
                json.dump({"defaults": {"walkingBass": True,
                                        "thresholds": {"rootShare": 0.9}},
                           "styles": {"X": {"thresholds": {"approachShare": 0.5}}}}, f)
            loaded = rules.load(tmp, {"X", "Y"}, ["X", "Y"])
        self.assertEqual(loaded["X"][0], "swing.json")
        self.assertEqual(loaded["X"][1]["thresholds"], {"rootShare": 0.9, "approachShare": 0.5})
        self.assertEqual(loaded["Y"][0], "fixtures.json")


if __name__ == "__main__":
    unittest.main()
