#!/usr/bin/env python3
"""The bass rule on hand-made lines: what it lets through and what it flags."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "styles"))

import bass_rule  # noqa: E402

Q = bass_rule.Q


def beats(*pitches):
    return [(i * Q, p) for i, p in enumerate(pitches)]


class Rule(unittest.TestCase):
    def test_lines(self):
        # (what, notes, qualities, beats of the line, indexes that break the rule)
        cases = [
            ("chord tones", beats(0, 4, 7, 10), ["7"], 4, []),
            ("a chromatic walk into the ninth and on", beats(0, 1, 2, 4), ["7", "9", "13"], 4, []),
            ("a flat nine that goes nowhere", beats(0, 1, 4), ["7"], 3, [1]),
            ("the flat nine over its own chord", beats(0, 1, 4), ["7b9"], 3, []),
            ("a whole step from outside the scale", beats(0, 6, 4, 7), ["7"], 4, [1]),
            ("a whole step from the scale's fourth", beats(0, 5, 7, 4), ["7"], 4, []),
            ("the thirteenth against a flat thirteen", beats(0, -3, -5), ["7b13sus"], 3, [1]),
            ("a group: a note its qualities refuse", beats(0, 7, 4, 8), ["7#5", "9#5"], 4, [1]),
            ("a group: the ninth both allow", beats(0, 2, 4, 8), ["7#5", "9#5"], 4, []),
            ("a group: the flat nine one refuses", beats(0, 1, 4, 8), ["7#5", "9#5"], 4, [1]),
            ("a diminished chord's whole steps", beats(0, 2, 3, 5), ["o7"], 4, []),
            ("the major seventh over a tonic six", beats(0, -1, 2, 4), ["6", "69"], 4, []),
            ("the last note leads out unseen", beats(0, 4, 7, 6), ["7"], 4, []),
        ]
        for what, notes, qualities, n, bad in cases:
            with self.subTest(what):
                self.assertEqual(bass_rule.broken(notes, qualities, n * Q), bad)

    def test_next_beat_not_next_note(self):
        # An enclosure on beat 3 (D# on the beat, C# on its swung upbeat) into D
        # on beat 4: both approach the note on the next beat.
        notes = [(0, 0), (Q, 4), (2 * Q, 3), (2 * Q + 320, 1), (3 * Q, 2)]
        self.assertEqual(bass_rule.broken(notes, ["7"], 4 * Q), [])
        # A skip note that approaches nothing on the next beat.
        notes = [(0, 0), (Q, 4), (Q + 320, 6), (2 * Q, 9), (3 * Q, 7)]
        self.assertEqual(bass_rule.broken(notes, ["7"], 4 * Q), [2])

    def test_group_qualities(self):
        groups = {"dom7": ["7", "9", "13"], "o7": ["o"], "7b9": ["7b9b13"]}
        self.assertEqual(bass_rule.qualities_of("dom7", groups), ["7", "9", "13"])
        self.assertEqual(bass_rule.qualities_of("7b9", groups), ["7b9b13", "7b9"])
        self.assertEqual(bass_rule.group_of("p47b9sus", groups), "7b9sus")
        self.assertEqual(bass_rule.group_of("2dom7A", groups), "dom7")

    def test_mend_keeps_rhythm_and_avoids_the_other_alternatives(self):
        text = "00 91 R24 64 83 60 81 R24 00 00 91 R21 70 83 60 81 R21 00 00 91 R1F 65 83 60 81 R1F 00"
        fixed = bass_rule.mend(text, ["7b13sus"], 3 * Q)
        self.assertEqual([t for t, _ in bass_rule.notes_of(fixed)], [0, Q, 2 * Q])
        self.assertEqual(bass_rule.broken(bass_rule.notes_of(fixed), ["7b13sus"], 3 * Q), [])
        other = bass_rule.mend(text, ["7b13sus"], 3 * Q, avoid={fixed})
        self.assertNotEqual(other, fixed)
        self.assertEqual(len(fixed.split()), len(text.split()))


if __name__ == "__main__":
    unittest.main()
