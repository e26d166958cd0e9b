#!/usr/bin/env python3
"""Writes the mixing trims of every style for one sound bank.

usage: style_mix.py SOUND_TEST [OUTPUT] [--export LOUDNESS.tsv]
  SOUND_TEST  the styles' test program, which holds the sound test
              (build/default/tests/styles/styles_tests; only the sound test is run),
              or a text file holding its output
  OUTPUT      default: resources/audio/style_mix/FluidR3_GM.json
  --export    the table of tools/audio/loudness_table.py, measured on the real export
              path under the committed table: a style whose exported mix peaks over
              EXPORT_PEAK_DB plays quieter by the excess (the test's short chart does
              not strike every figure a song's bars draw), kept in the table as
              exportLowerDb and applied on every later run; one with more than
              EXPORT_HEADROOM_DB of room is raised back towards the test's rule

The sound test also exports a whole song's form in every style (an intro and an A
and a B section played three times, 44100 Hz, the room on) and prints its true
peak on a "form" line. A style whose form peaks over FORM_PEAK_DB under the
committed table has its drums held under the balance (kept in the table as
formDrumsLowerDb, deeper on every run) until the form peaks at FORM_AIM_DB, and
keeps its target: comping and bass carry the loudness. The other styles' trims
are as the balance alone makes them.

The sound test renders two charts in every style through our mixer with the
default GM bank (the drums on the style's kit): a short one of turnarounds and a
12/8 vamp of one chord a bar played twice (what a song's middle bars, long chords
and other meters strike), and prints each part's untrimmed loudness (K-weighted,
the part alone), the mean of the two charts, on a "levels" line, with the highest
peaks. The rule is the balance
a recording of the style has: comping and bass at one level, the drums a little
under them (DRUMS_UNDER_DB: by the kit their drummer plays), and the whole mix at
TARGET_LUFS, so that every style plays as loud as the next. A style whose peaks
would come near clipping there plays up to 1.5 LU quieter: the sound test reports
each mix's peak under the committed table, and the tool lowers such a style from
there; rerun it until the table stays the same (a style whose drums are held back
by their own peaks may take several runs). A part is raised no further than its
own peaks allow. The parts are heard as independent sources, so their powers add.
The sound test checks the committed table against the rule, and on each chart
the balance (within 3 LU), the mix against the style's target (within 2 LU) and
against clipping on every run.

Why these distances: a jazz drummer plays under the walking bass and the comping,
with brushes further under; in Latin styles the percussion is part of the groove
and sits nearly level; in pop and rock the kit drives the band and sits level.
"""

import json
import math
import os
import subprocess
import sys

# What a user hears and exports. The mix measured here is dry, but the room reverb
# the program always plays with adds nothing the integrated loudness shows: the
# export of the 12/8 vamp with the room measures within 0.6 LU of the test's dry
# render of it.
TARGET_LUFS = -20.0
LUFS_OFFSET_DB = -0.691  # K-weighted mean square to LUFS
KITS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "audio",
                    "drum_kits.json")
# Drums under comping and bass, dB, by the style's kit (the Bluegrass layer: its own).
DRUMS_UNDER_DB = {"Jazz": 2.0, "Brush": 3.0, "Standard": 1.0, "Room": 0.0}
LAYER_UNDER_DB = 3.0
MAX_TRIM_DB = 18.0
PART_PEAK_LIMIT = 0.7
# A style whose mix would peak over PEAK_LIMIT at the target plays quieter, down to
# LOWEST_LUFS: 1.5 LU under the target, so that in an export (the room, a longer
# chart) such a style still lands within 2 LU of -20 LUFS, level with the others.
PEAK_LIMIT = 0.75  # the room and longer charts than the test's peak higher
LOWEST_LUFS = TARGET_LUFS - 1.5
EXPORT_PEAK_DB = -1.5  # a song draws other figures on every run: peaks vary by about 1 dB
EXPORT_HEADROOM_DB = 1.5
# The sound test's -1 dBTP for the exported form, less what the trims' rounding to a
# tenth of a decibel and the room's tail move it by.
FORM_PEAK_DB = -1.3
# Where a held style's form peaks: a song draws other figures on every export, and
# its true peak varies by about a decibel from one to the next (Doo Doo Cats, at
# -1.5 dBTP on the test's form: -1.9 to -0.5 over eight exports of the same chart).
FORM_AIM_DB = -2.0
BANK = "FluidR3_GM.sf2"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "audio", "style_mix", "FluidR3_GM.json")


def levels(sound_test):
    """{class name: (display name, [harmony, bass, drums] dB)} from the test's output."""
    if os.access(sound_test, os.X_OK):
        run = subprocess.run([sound_test, "--gtest_filter=Catalogue/StyleSound.*"],
                             capture_output=True, text=True)
        text, status = run.stdout, run.returncode
    else:
        with open(sound_test, encoding="utf-8") as f:
            text, status = f.read(), 0
    out, forms = {}, {}
    for line in text.splitlines():
        fields = line.split("\t")
        if fields[0] == "levels" and len(fields) == 11:
            out[fields[1]] = (fields[2], [float(v) for v in fields[3:6]], float(fields[6]),
                              float(fields[7]), [float(v) for v in fields[8:11]])
        elif fields[0] == "form" and len(fields) == 5:
            forms[fields[1]] = float(fields[3])
    if not out:
        sys.exit("no levels from %s (exit %d)" % (sound_test, status))
    return out, forms


def drums_under(class_name, kits):
    if class_name == "PopBluegrass":
        return LAYER_UNDER_DB
    kit = kits[class_name]["kitName"]
    if kit == "Standard" and class_name.startswith("Pop"):
        return 0.0
    return DRUMS_UNDER_DB[kit]


def target_of(peak, measured_at):
    """The style's loudness: the common target, lower where the peak measured at
    `measured_at` would pass the limit (the whole mix scales with the target)."""
    if peak <= 0:
        return TARGET_LUFS
    allowed = measured_at + 20.0 * math.log10(PEAK_LIMIT / peak)
    target = round(max(LOWEST_LUFS, min(TARGET_LUFS, allowed)), 1) + 0.0
    # Peaks do not scale exactly with the target: a style under the limit is raised
    # only for half a decibel or more, so a rerun settles instead of wandering.
    if peak <= PEAK_LIMIT and target - measured_at < 0.5:
        return measured_at
    return target


def trims(parts, under, target, peaks, drums_lower=0.0):
    """A part is raised no further than its own peaks allow (PART_PEAK_LIMIT, the
    part alone): sparse drums with loud crashes stay further under instead, and
    comping and bass make up the loudness. Drums the form's peaks hold stay
    `drums_lower` under their place in the same way."""
    cap = [min(MAX_TRIM_DB, 20.0 * math.log10(PART_PEAK_LIMIT / max(p, 1e-6))) for p in peaks]
    target_db = target - LUFS_OFFSET_DB
    shared = target_db - 10.0 * math.log10(2.0 + 10.0 ** (-under / 10.0))
    drums = min(cap[2], shared - under - parts[2] - drums_lower)
    if drums < shared - under - parts[2]:  # held back: the others carry the loudness
        rest = 10.0 ** (target_db / 10.0) - 10.0 ** ((parts[2] + drums) / 10.0)
        shared = 10.0 * math.log10(max(rest, 1e-12) / 2.0)
    out = [min(cap[0], shared - parts[0]), min(cap[1], shared - parts[1]), drums]
    return [round(max(-60.0, t), 1) + 0.0 for t in out]


def export_peaks(path):
    """{class name: sample peak dBFS of the exported mix} from a loudness table."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines()[1:]:
            fields = line.split("\t")
            if len(fields) > 2 and fields[2] not in ("-", ""):
                out[fields[0]] = float(fields[2])
    return out


def export_lowering(before, peak_db):
    """How far under its rule a style plays for its export's peaks, from the
    lowering `before` under which the export peaked at `peak_db`: deeper by what
    passes EXPORT_PEAK_DB (at least half a decibel, so reruns settle), kept
    while the room is small, shallower once there is more than
    EXPORT_HEADROOM_DB of it."""
    if peak_db > EXPORT_PEAK_DB:
        return round(before + max(0.5, peak_db - EXPORT_PEAK_DB), 1)
    room = EXPORT_PEAK_DB - peak_db
    if room > EXPORT_HEADROOM_DB:
        return round(max(0.0, before - (room - EXPORT_HEADROOM_DB)), 1)
    return before


def form_lowering(before, peak_db):
    """How far under the balance a style's drums play for its form's true peak
    `peak_db`, measured under the lowering `before`: a style over FORM_PEAK_DB, or
    one held already, deeper by what passes FORM_AIM_DB (at least 0.3 dB, so reruns
    settle); else as it was."""
    if peak_db is not None and (peak_db > FORM_PEAK_DB or before and peak_db > FORM_AIM_DB):
        return round(before + max(0.3, peak_db - FORM_AIM_DB), 1)
    return before


def main():
    args = list(sys.argv[1:])
    exported = {}
    if "--export" in args:
        at = args.index("--export")
        exported = export_peaks(args[at + 1])
        del args[at:at + 2]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    out_path = args[1] if len(args) == 2 else DEFAULT_OUT
    with open(KITS, encoding="utf-8") as f:
        kits = json.load(f)["styles"]
    committed = {}
    if os.path.exists(out_path):
        with open(out_path, encoding="utf-8") as f:
            committed = json.load(f)["styles"]
    styles = {}
    measured, forms = levels(args[0])
    for class_name, (name, parts, peak, measured_at, peaks) in sorted(measured.items()):
        under = drums_under(class_name, kits)
        own = committed.get(class_name, {})
        before = own.get("exportLowerDb", 0.0)
        lowered = export_lowering(before, exported[class_name]) if class_name in exported \
            else before
        # The rule sees the mix as it would be without the lowering it was measured under.
        target = target_of(peak * 10.0 ** (before / 20.0), measured_at + before)
        target = round(max(LOWEST_LUFS, target - lowered), 1) + 0.0
        drums_lower = form_lowering(own.get("formDrumsLowerDb", 0.0), forms.get(class_name))
        if drums_lower and "targetLufs" in own:
            # Held drums leave the short charts' peaks low; the form's, measured at the
            # committed target, would come back with a louder one.
            target = min(target, own["targetLufs"])
        harmony, bass, drums = trims(parts, under, target, peaks, drums_lower)
        styles[class_name] = {"name": name, "harmony": harmony, "bass": bass, "drums": drums,
                              "drumsUnderDb": under, "targetLufs": target}
        if lowered:
            styles[class_name]["exportLowerDb"] = lowered
        if drums_lower:
            styles[class_name]["formDrumsLowerDb"] = drums_lower
    table = {
        "bank": BANK,
        "comment": "Written by tools/audio/style_mix.py from the style sound test's levels: "
                   "dB gains of each style's parts that put comping and bass at one level, "
                   "the drums drumsUnderDb under them and the whole mix at targetLufs.",
        "targetLufs": TARGET_LUFS,
        "styles": styles,
    }
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, "w", encoding="utf-8") as f:
        json.dump(table, f, indent=1, sort_keys=False)
        f.write("\n")


if __name__ == "__main__":
    main()
