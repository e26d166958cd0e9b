#!/usr/bin/env python3
"""The velocity checker on a fixture that breaks each of its rules once: a comping
note too soft to carry the chord, funk drums with no ghost stroke (the funk comping
takes a touch too, so its one soft stroke is also an inner voice over the outer ones
at too few levels), a Bossa comping
at two levels with an inner voice over the outer ones (its quoted row at one level
is no fault)."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "styles"))

import check_velocities  # noqa: E402

FIXTURE = os.path.join(HERE, "data", "velocities")


class VelocityChecker(unittest.TestCase):
    def problems(self, style):
        return check_velocities.read(os.path.join(FIXTURE, style + ".tsv"))[2]

    def test_funk_fixture(self):
        found = "\n".join(self.problems("PopFunk"))
        self.assertIn("comping note m1 at 32 outside 45..127", found)
        self.assertIn("no ghost strokes", found)
        self.assertIn("drums at 2 levels", found)
        self.assertIn("an inner voice over the outer ones at tick 0", found)
        self.assertIn("comping at 2 levels, fewer than 4", found)
        self.assertEqual(len(self.problems("PopFunk")), 5, found)

    def test_bossa_fixture(self):
        found = self.problems("JazzBossaNova")
        self.assertTrue(any("inner voice over the outer" in p for p in found), found)
        self.assertTrue(any("comping at 3 levels" in p for p in found), found)
        self.assertEqual(len(found), 2, found)

    def test_spread_of_the_fixture(self):
        family, parts, _ = check_velocities.read(os.path.join(FIXTURE, "PopFunk.tsv"))
        self.assertEqual(family, "latin_pop")
        self.assertEqual(sorted(parts["drums"]), [0x7C, 0x7F])
        self.assertEqual(parts["bass"], [0x7F])


if __name__ == "__main__":
    unittest.main()
