#!/usr/bin/env python3
"""Bounds the velocities of every style's parts and reports their spread.

usage: check_velocities.py [--report] [TABLE_DIR]

Reads every table file (default src/styles/data/tables) and the velocity of
each sounding note-on (velocity 3 and up: 0 releases, 1 and 2 are the
patterns' silent fillers), per part: comping (rhythms), bass (lines) and
drums (grooves). Fails when
- a part's note lies outside its bounds (BOUNDS: a comping or bass note under
  COMPING_LOWEST or BASS_LOWEST no longer carries its chord or line, a drum
  stroke under DRUMS_LOWEST is not heard even as a ghost);
- a style whose touch our tools write (TOUCHED) plays its part at fewer levels
  than it names;
- an authored comping stroke of those styles sounds an inner voice (m2..m4, q2..q4) above
  the outer voices struck with it;
- the funk and rock drums have no ghost strokes (a snare at GHOST_HIGHEST or
  under).
--report also prints min/median/max and the number of levels per part, per
style family (the tool that writes the table) and per style.
"""

import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from bass_touch import STYLES as BASS_TOUCHED  # noqa: E402
from comping_touch import STYLES as COMPING_TOUCHED  # noqa: E402
from dynamics import notes  # noqa: E402

TABLES = os.path.join(HERE, "..", "..", "src", "styles", "data", "tables")
PARTS = {"rhythms": "comping", "lines": "bass", "grooves": "drums"}
SOUNDING = 3
COMPING_LOWEST, BASS_LOWEST, DRUMS_LOWEST = 45, 60, 8
BOUNDS = {"comping": (COMPING_LOWEST, 127), "bass": (BASS_LOWEST, 127),
          "drums": (DRUMS_LOWEST, 127)}
# Styles whose dynamics our tools write: the fewest levels per part.
TOUCHED = {
    "JazzMediumSwing": {"comping": 4}, "JazzMediumUpSwing": {"comping": 4},
    "JazzSlowSwing": {"comping": 4}, "JazzSwingTwoFour": {"comping": 4},
    "JazzMediumUpSwing2": {"comping": 4}, "JazzUpTempoSwing2": {"comping": 4},
    "JazzBossaNova": {"comping": 6}, "JazzEven8ths": {"comping": 6}, "LatinBrazilBossaAcoustic": {"comping": 6},
    "LatinBrazilBossaElectric": {"comping": 6}, "LatinBrazilSamba": {"comping": 6},
    "PopFunk": {"drums": 5}, "PopRock": {"drums": 5},
}
# Our comping with the touch of comping_touch.py: four levels at least.
for _style in COMPING_TOUCHED:
    TOUCHED.setdefault(_style, {})["comping"] = 4
# Our bass lines with a bassist's touch (bass_touch.py): three levels at least.
for _style in BASS_TOUCHED:
    TOUCHED.setdefault(_style, {})["bass"] = 3
GHOSTED = {"PopFunk": "28", "PopRock": "28"}  # the snare's note
GHOST_HIGHEST = 0x38
INNER = {"2", "3", "4"}
OUTER = {"1", "5"}


def read(path):
    """(family, {part: [velocities]}, problems) of one table file."""
    family, parts, problems = "?", {}, []
    style = os.path.basename(path)[:-4]
    touched = "comping" in TOUCHED.get(style, {})
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#"):
                if "tools/styles/" in line:
                    family = line.split("tools/styles/")[1].split("/")[0]
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4 or fields[0] not in PARTS:
                continue
            part, text = PARTS[fields[0]], fields[3]
            tokens = text.split()
            struck = {}
            for tick, _, token, index in notes(text):
                velocity = int(tokens[index], 16)
                if velocity < SOUNDING:
                    continue
                parts.setdefault(part, []).append(velocity)
                low, high = BOUNDS[part]
                if not low <= velocity <= high:
                    problems.append(f"{style}:{number}: {part} note {token} at {velocity} "
                                    f"outside {low}..{high}")
                if part == "comping" and token[0] in "mq":
                    struck.setdefault((tick, token[0]), {})[token[1:]] = velocity
                if part == "drums" and GHOSTED.get(style) == token and velocity <= GHOST_HIGHEST:
                    parts.setdefault("ghosts", []).append(velocity)
            if touched and fields[2] == "authored":
                for (tick, _), voices in struck.items():
                    outer = [v for k, v in voices.items() if k in OUTER]
                    inner = [v for k, v in voices.items() if k in INNER]
                    if outer and inner and max(inner) > min(outer):
                        problems.append(f"{style}:{number}: an inner voice over the outer ones "
                                        f"at tick {tick}")
    for part, fewest in TOUCHED.get(style, {}).items():
        if part == "bass" and not parts.get(part):
            continue  # a table without bass lines (a fixture)
        levels = len(set(parts.get(part, [])))
        if levels < fewest:
            problems.append(f"{style}: {part} at {levels} levels, fewer than {fewest}")
    if style in GHOSTED and not parts.get("ghosts"):
        problems.append(f"{style}: no ghost strokes on the snare")
    parts.pop("ghosts", None)
    return family, parts, problems


def spread(values):
    return (f"{min(values)}/{int(statistics.median(values))}/{max(values)} "
            f"({len(set(values))})")


def main():
    args = [a for a in sys.argv[1:] if a != "--report"]
    report = "--report" in sys.argv[1:]
    folder = args[0] if args else TABLES
    families, styles, problems = {}, {}, []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".tsv"):
            continue
        family, parts, found = read(os.path.join(folder, name))
        problems += found
        styles[name[:-4]] = parts
        for part, values in parts.items():
            families.setdefault(family, {}).setdefault(part, []).extend(values)
    if report:
        print("family\tcomping\tbass\tdrums   (min/median/max (levels))")
        for family, parts in sorted(families.items()):
            print("\t".join([family] + [spread(parts[p]) if p in parts else "-"
                                        for p in ("comping", "bass", "drums")]))
        print()
        for style, parts in styles.items():
            print("\t".join([style] + [spread(parts[p]) if p in parts else "-"
                                       for p in ("comping", "bass", "drums")]))
    for problem in problems:
        print(problem, file=sys.stderr)
    if not styles:
        print("no tables in " + folder, file=sys.stderr)
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
