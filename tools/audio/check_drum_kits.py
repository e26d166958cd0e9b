#!/usr/bin/env python3
"""Checks that every style's drums sound as their table means, in each bank.

usage: check_drum_kits.py ZORVI KITS_JSON BANK.sf2 [BANK.sf2 ...]

Plays every style (the program's own `generate`, a fixed seed) and takes the
notes its drums write on channel 10. Each must have a meaning in the kit table
(resources/audio/drum_kits.json, written by drum_kits.py); the note the kit
plays for it is looked up in the bank's kit (bank 128, the style's program) and
named by the bank's own instrument and sample names. Fails when a bank has no
sound there, or plays a tom, clap or hand drum where the table means a cymbal,
hi-hat or brush. Prints per style and bank the sounds its drums play.
"""

import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drum_kits import MEANINGS  # noqa: E402

# A ii-V form, a form with an intro, a segno and a coda, a waltz with endings and a
# 4/4 change, and a repeated blues: every kind of bar the drum tables fill.
CHARTS = [
    "*A[T44D-7 G7 |C^7   |E-7 A7b9 |D-7 G7 ][F^7 |Bb7 |Eh7 A7b9 |D-6 Z",
    "*i[T44F^7   |D-7   |G-7   |C7   ]*A[SF^7   |A-7 D7 |G-7   |C7   |F^7   |Bb7   |A-7 D7 "
    "|G-7 C7 ]*B[A-7   |D7   |G-7   |QC7 <D.S. al Coda>  ][QF^7   |D7 |G-7 C7 |F6 Z",
    "*A{T34F^7   |E-7 A7 |N1D-7   |G7   }N2C-7 F7 |Bb^7 ]*B[T44Bb-7 Eb7 |n |x |G7sus C7alt Z",
    "<3x>*A{T44Bb7   |Eb7   |Bb7   |F-7 Bb7 |Eb7   |Eo7   |Bb7   |G7b9   |C-7   |F7   |Bb7 G7 "
    "|C-7 F7 }[Bb6   Z",
]
DRUM_CHANNEL = 9
MEANT_QUIET = {"cymbal", "hi-hat", "brush"}
WRONG_FOR_QUIET = {"tom", "clap", "hand drum"}
# Keywords of the banks' instrument and sample names, first match wins.
SOUND_WORDS = [("brush", "brush"), ("swirl", "brush"), ("ocean wave", "brush"),
               ("hat", "hi-hat"), ("ride", "cymbal"), ("crash", "cymbal"), ("crsh", "cymbal"),
               ("cymbal", "cymbal"), ("splash", "cymbal"), ("china", "cymbal"),
               ("bell", "cymbal"), ("clap", "clap"), ("bongo", "hand drum"),
               ("conga", "hand drum"), ("timbal", "hand drum"), ("tom", "tom"),
               ("flr", "tom"), ("kick", "kick"), ("bass drum", "kick"), ("bd", "kick"),
               ("rim", "stick"), ("stick", "stick"), ("snare", "snare"), ("snr", "snare")]


def drum_notes(path):
    """The set of notes started on channel 10 in a Standard MIDI File."""
    data = open(path, "rb").read()
    pos, notes = 8 + struct.unpack(">I", data[4:8])[0], set()
    while pos + 8 <= len(data):
        length = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        body, end = pos + 8, pos + 8 + length
        if data[pos:pos + 4] == b"MTrk":
            i, running = body, 0
            while i < end:
                while data[i] & 0x80:
                    i += 1
                i += 1
                status = data[i]
                if status & 0x80:
                    i += 1
                else:
                    status = running
                if status in (0xFF, 0xF0, 0xF7):
                    if status == 0xFF:
                        i += 1
                    n = 0
                    while True:
                        v = data[i]
                        i += 1
                        n = (n << 7) | (v & 0x7F)
                        if not v & 0x80:
                            break
                    i += n
                    continue
                running = status
                size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                if status & 0xF0 == 0x90 and status & 0x0F == DRUM_CHANNEL and data[i + 1] > 0:
                    notes.add(data[i])
                i += size
        pos = end
    return notes


def kit_sounds(bank, program):
    """{note: [instrument/sample names]} of a SoundFont's drum kit (bank 128)."""
    data = open(bank, "rb").read()

    def chunk(name, size):
        i = data.find(name)
        n = struct.unpack("<I", data[i + 4:i + 8])[0]
        return [data[i + 8 + k * size:i + 8 + (k + 1) * size] for k in range(n // size)]

    phdr, pbag, pgen = chunk(b"phdr", 38), chunk(b"pbag", 4), chunk(b"pgen", 4)
    inst, ibag, igen, shdr = chunk(b"inst", 22), chunk(b"ibag", 4), chunk(b"igen", 4), chunk(b"shdr", 46)
    word = lambda rec, at: struct.unpack("<H", rec[at:at + 2])[0]
    name = lambda rec: rec[:20].split(b"\0")[0].decode("latin1")
    gens = lambda table, a, b: [struct.unpack("<HH", table[g]) for g in range(a, b)]
    out = {}
    for k in range(len(phdr) - 1):
        if word(phdr[k], 22) != 128 or word(phdr[k], 20) != program:
            continue
        for b in range(word(phdr[k], 24), word(phdr[k + 1], 24)):
            keys, instrument = (0, 127), None
            for op, amount in gens(pgen, word(pbag[b], 0), word(pbag[b + 1], 0)):
                if op == 43:
                    keys = (amount & 0xFF, amount >> 8)
                if op == 41:
                    instrument = amount
            if instrument is None:
                continue
            for z in range(word(inst[instrument], 20), word(inst[instrument + 1], 20)):
                zone, sample = keys, None
                for op, amount in gens(igen, word(ibag[z], 0), word(ibag[z + 1], 0)):
                    if op == 43:
                        zone = (max(keys[0], amount & 0xFF), min(keys[1], amount >> 8))
                    if op == 53:
                        sample = amount
                if sample is None:
                    continue
                for note in range(zone[0], zone[1] + 1):
                    out.setdefault(note, []).append(f"{name(inst[instrument])}/{name(shdr[sample])}")
    return out


def family_of(names):
    text = " ".join(names).lower()
    for key, family in SOUND_WORDS:
        if key in text:
            return family
    return "other"


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    zorvi, table_path, banks = sys.argv[1], sys.argv[2], sys.argv[3:]
    styles = json.load(open(table_path, encoding="utf-8"))["styles"]
    problems = []
    kits = {}
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, ZORVI_HOME=home)
        for style, entry in sorted(styles.items()):
            if not entry["means"]:
                continue  # a layer without a kit (the Bluegrass harmony layer)
            played = set()
            for i, chart in enumerate(CHARTS):
                path = os.path.join(home, f"{style}.{i}.mid")
                run = subprocess.run([zorvi, "generate", "--chart", chart, "--key", "F",
                                      "--style", style, "--seed", "7", "--choruses", "3",
                                      "-o", path], env=env, capture_output=True, text=True)
                if run.returncode == 0:
                    played |= drum_notes(path)
                elif "_ERROR" not in run.stderr:  # a style may refuse a chart (a waltz)
                    problems.append(f"{style}: generate failed: {run.stderr.strip()}")
            if not played and style != "PopBluegrass":
                problems.append(f"{style}: no drums in any chart")
            unexplained = sorted(n for n in played if str(n) not in entry["means"])
            problems += [f"{style}: note {n} has no meaning in the kit table" for n in unexplained]
            for bank in banks:
                sounds = kits.setdefault((bank, entry["kit"]), kit_sounds(bank, entry["kit"]))
                line = []
                for note in sorted(set(played) - set(unexplained)):
                    meaning = entry["means"][str(note)]
                    gm = entry["notes"][str(note)]
                    names = sounds.get(gm, [])
                    if not names:
                        problems.append(f"{style} in {os.path.basename(bank)}: the "
                                        f"{entry['kitName']} kit has no sound on {gm}")
                        continue
                    sound = family_of(names)
                    meant = MEANINGS[meaning][0]
                    if meant in MEANT_QUIET and sound in WRONG_FOR_QUIET:
                        problems.append(f"{style} in {os.path.basename(bank)}: {meaning} "
                                        f"({note}) plays {names[0]}")
                    line.append(f"{note}->{gm} {meaning}: {names[0].split('/')[-1]}")
                print(f"{style}\t{os.path.basename(bank)}\t{entry['kitName']}\t" + "; ".join(line))
    for p in problems:
        print("FAIL:", p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
