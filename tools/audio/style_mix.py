#!/usr/bin/env python3
"""Writes the mixing trims of every style for one sound bank.

usage: style_mix.py SOUND_TEST [OUTPUT]
  SOUND_TEST  the style sound test program (build/default/tests/styles/style_sound_tests),
              or a text file holding its output
  OUTPUT      default: resources/audio/style_mix/FluidR3_GM.json

The sound test renders every style's short chart through our mixer with the
default GM bank and prints each part's untrimmed loudness (K-weighted, the part
alone) on a "levels" line. The rule: no part may lie more than SPREAD_DB above
the quietest part of its style; a louder part is brought down to that, the
others keep 0 dB. Trims only lower a part, so the mix never gains level it
could clip with. Same build, same bank: same bytes. The sound test checks the
committed table against the rule on every run.
"""

import json
import os
import subprocess
import sys

SPREAD_DB = 6.0
BANK = "FluidR3_GM.sf2"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "audio", "style_mix", "FluidR3_GM.json")


def levels(sound_test):
    """{class name: (display name, [harmony, bass, drums] dB)} from the test's output."""
    if os.access(sound_test, os.X_OK):
        run = subprocess.run([sound_test], capture_output=True, text=True)
        text, status = run.stdout, run.returncode
    else:
        with open(sound_test, encoding="utf-8") as f:
            text, status = f.read(), 0
    out = {}
    for line in text.splitlines():
        fields = line.split("\t")
        if fields[0] == "levels" and len(fields) == 6:
            out[fields[1]] = (fields[2], [float(v) for v in fields[3:]])
    if not out:
        sys.exit("no levels from %s (exit %d)" % (sound_test, status))
    return out


def trims(parts):
    quietest = min(parts)
    return [round(min(0.0, quietest + SPREAD_DB - level), 1) + 0.0 for level in parts]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out_path = sys.argv[2] if len(sys.argv) == 3 else DEFAULT_OUT
    styles = {}
    for class_name, (name, parts) in sorted(levels(sys.argv[1]).items()):
        harmony, bass, drums = trims(parts)
        styles[class_name] = {"name": name, "harmony": harmony, "bass": bass, "drums": drums}
    table = {
        "bank": BANK,
        "comment": "Written by tools/audio/style_mix.py from the style sound test's levels: "
                   "dB trims of each style's parts, none above 0, so that no part lies more "
                   "than spreadDb above the quietest.",
        "spreadDb": SPREAD_DB,
        "styles": styles,
    }
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, "w", encoding="utf-8") as f:
        json.dump(table, f, indent=1, sort_keys=False)
        f.write("\n")


if __name__ == "__main__":
    main()
