#!/usr/bin/python3
"""Generates every catalogue style on a set of charts with `zorvi generate` and
reads the files back with mido, an independent MIDI parser.

usage: check_generated_files.py ZORVI STYLES_JSON WORK_DIR
"""
import json
import os
import re
import subprocess
import sys

import mido

CHARTS = [
    # name, chart, meters of one unfolded pass (the bar check's rewrites aside)
    ("form", "*A{T44C^7 |A-7 |N1D-7 G7 }N2D-7 G7 ]*B[F-7 |Bb7 |C7/E |n |G7 Z", ["44"] * 11),
    ("waltz", "[T34C |G7 |C F G |C Z", ["34"] * 4),
    ("six-eight", "[T68C |G7 |D-7 G7 |C Z", ["68"] * 4),
    ("odd", "[T54C-7 |F7 |T74Bb^7 |Eb^7 A7 Z", ["54", "54", "74", "74"]),
]
BASE_STOP = "00 99 23 46 00 31 32 81 70 89 23 00 9E 10 89 31 00"


def bar_ticks(meter, swing):
    if swing and meter in ("68",):
        meter = "24"
    num, den = int(meter[0]), int(meter[1])
    return num * 480 if den == 4 else num * 240


def text_ticks(text):
    data = bytes.fromhex(text.replace(" ", ""))
    ticks, i, running = 0, 0, 0
    while i < len(data):
        value = 0
        while True:
            b = data[i]
            i += 1
            value = (value << 7) | (b & 0x7F)
            if not b & 0x80:
                break
        ticks += value
        if data[i] == 0xFF:
            length = data[i + 2]
            i += 3 + length
            continue
        if data[i] & 0x80:
            running = data[i]
            i += 1
        i += 1 if running & 0xF0 in (0xC0, 0xD0) else 2
    return ticks


def layer_ending(styles_json):
    """The Bluegrass layer's final chord, which closes its drums track."""
    path = os.path.join(os.path.dirname(styles_json), "tables", "PopBluegrassAcc.tsv")
    with open(path, encoding="utf-8") as rows:
        for row in rows:
            fields = row.rstrip("\n").split("\t")
            if len(fields) == 4 and fields[:2] == ["rhythms", "0"]:
                return text_ticks(re.sub(r"[mMqQ][1-5]", "3C", fields[3]))
    return 1920


def check(path, record, meters, choruses, failures, label, first_meter, styles_json):
    try:
        midi = mido.MidiFile(path)
    except Exception as error:  # noqa: BLE001 - any parse failure is a finding
        failures.append(f"{label}: mido cannot read the file: {error}")
        return
    problems = []
    if midi.type != 1 or len(midi.tracks) != 5 or midi.ticks_per_beat != 480:
        problems.append(f"header {midi.type} {len(midi.tracks)} {midi.ticks_per_beat}")
    names = [t.name for t in midi.tracks[1:]]
    if names != ["Piano", "Bass", "Drums", "Click"]:
        problems.append(f"track names {names}")
    layer = record["className"].endswith("Bluegrass")
    allowed = [{0}, {1}, {9, 1} | ({7} if layer else set()), {6}]
    lengths = []
    for track, channels in zip(midi.tracks[1:], allowed):
        used = {m.channel for m in track if hasattr(m, "channel")}
        if not used <= channels:
            problems.append(f"{track.name} uses channels {sorted(used)}")
        sounding, now = {}, 0
        for m in track:
            now += m.time
            if m.type == "note_on" and m.velocity > 0:
                sounding[(m.channel, m.note)] = sounding.get((m.channel, m.note), 0) + 1
            elif m.type in ("note_off", "note_on") and sounding.get((m.channel, m.note), 0) > 0:
                sounding[(m.channel, m.note)] -= 1
        hanging = [k for k, v in sounding.items() if v > 0]
        if hanging:
            problems.append(f"{track.name} leaves notes hanging: {hanging[:4]}")
        lengths.append(now)
    swing = record["isSwing"]
    bars = sum(bar_ticks(m, swing) for m in meters) * choruses
    first = bar_ticks(first_meter, swing)
    count_in = first  # one count-in bar
    if lengths[3] - 1 != count_in:
        problems.append(f"click lasts {lengths[3] - 1}, the count-in {count_in}")
    drums = record.get("drums", {})
    ending = layer_ending(styles_json) if layer else text_ticks(drums.get("stop", BASE_STOP))
    if lengths[2] - 1 != count_in + bars + ending:
        problems.append(f"drums last {lengths[2] - 1}, count-in + bars + end {count_in + bars + ending}")
    piano_meters, now = [], 0
    for m in midi.tracks[1]:
        now += m.time
        if m.type == "time_signature":
            piano_meters.append((now, m.numerator * 480 * 4 // m.denominator))
    # Latin/Swing's comping stands 80 ticks later on its track in the swing set
    # than in the Latin set, and the piano track carries the meter changes.
    shifts = (80, -80) if record["className"] == "JazzLatinSwing" else ()
    for (start, length), (end, _) in zip(piano_meters, piano_meters[1:]):
        if (end - start) % length and not any((end - start + s) % length == 0 for s in shifts):
            problems.append(f"meter change at {end} is not on a bar line of {length} ticks")
    for p in problems:
        failures.append(f"{label}: {p}")


def main():
    zorvi, styles_json, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    records = [r for r in json.load(open(styles_json, encoding="utf-8")) if not r.get("layerOnly")]
    failures, files = [], 0
    for record in records:
        display = record["pack"] + "-" + record["name"]
        for name, chart, meters in CHARTS:
            double = display == "Jazz-Double Time Swing"
            if double and any(m != "44" for m in meters):
                continue  # plays 4/4 only, and says so
            for choruses in (1, 3):
                path = os.path.join(work, f"{record['className']}-{name}-{choruses}.mid")
                run = subprocess.run([zorvi, "generate", "--chart", chart, "--title", name,
                                      "--style", display, "--choruses", str(choruses),
                                      "--count-in", "0", "-o", path],
                                     capture_output=True, text=True)
                label = f"{display} / {name} x{choruses}"
                if run.returncode != 0:
                    failures.append(f"{label}: zorvi generate failed: {run.stderr.strip()}")
                    continue
                files += 1
                # Double time splits every bar in two.
                played = [m for m in meters for _ in range(2 if double else 1)]
                check(path, record, played, choruses, failures, label, meters[0], styles_json)
    for f in failures:
        print(f)
    print(f"{files} files checked, {len(failures)} findings")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
