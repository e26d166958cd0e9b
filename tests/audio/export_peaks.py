#!/usr/bin/env python3
"""Exports songs as WAV in chosen styles at several seeds, as a user exports them, and
checks every file's true peak (ffmpeg's EBU R128 meter) against the limit of a master.

    tests/audio/export_peaks.py ZORVI [--styles A,B | --all] [--seeds 1-5] [--table]

Without --styles: the styles that went over at other seeds than the sound test's.
--table prints every export's true peak and loudness. Exit 1 when a file peaks over.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

LIMIT_DBTP = -1.0
SONGS = ["Rhythm Changes in Bb", "Jazz Blues in F", "Minor Ballad"]
STYLES = ["Jazz-Doo Doo Cats", "Jazz-Even 16ths"]


def measure(zorvi, home, style, song, seed, folder):
    out = os.path.join(folder, f"{abs(hash((style, song, seed)))}.wav")
    made = subprocess.run([zorvi, "--home", home, "export", "--format", "wav", song,
                           "--style", style, "--seed", str(seed), "-o", out],
                          capture_output=True, text=True, timeout=600)
    if made.returncode != 0:
        return style, song, seed, None, None, made.stderr.strip()
    meter = subprocess.run(["ffmpeg", "-nostats", "-i", out, "-af", "ebur128=peak=true",
                            "-f", "null", "-"], capture_output=True, text=True, timeout=600)
    os.remove(out)
    summary = meter.stderr[meter.stderr.rfind("Summary:"):]
    loudness = re.search(r"I:\s+(-?[\d.]+) LUFS", summary)
    peak = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if not loudness or not peak:
        return style, song, seed, None, None, "no meter reading"
    return style, song, seed, float(peak.group(1)), float(loudness.group(1)), ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zorvi")
    parser.add_argument("--styles", default=",".join(STYLES))
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("--songs", type=int, default=len(SONGS))
    parser.add_argument("--table", action="store_true")
    options = parser.parse_args()
    if not shutil.which("ffmpeg"):
        print("export_peaks: no ffmpeg here; skipped")
        return 77
    zorvi = os.path.abspath(options.zorvi)
    first, _, last = options.seeds.partition("-")
    seeds = range(int(first), int(last or first) + 1)
    if options.all:
        listed = subprocess.run([zorvi, "styles"], capture_output=True, text=True).stdout
        styles = [line.split("\t")[0] for line in listed.splitlines() if line.strip()]
    else:
        styles = options.styles.split(",")
    folder = tempfile.mkdtemp()
    home = os.path.join(folder, "home")
    subprocess.run([zorvi, "--home", home, "list"], capture_output=True)
    jobs = [(style, song, seed) for style in styles for song in SONGS[:options.songs]
            for seed in seeds]
    over = []
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, (os.cpu_count() or 2) // 2)) as pool:
        for style, song, seed, peak, loudness, why in pool.map(
                lambda job: measure(zorvi, home, *job, folder), jobs):
            if peak is None:
                failed.append(f"{style} | {song} | seed {seed}: {why}")
                continue
            if options.table:
                print(f"{style:32} {song:24} seed {seed}  {peak:6.1f} dBTP  {loudness:6.1f} LUFS")
            if peak > LIMIT_DBTP:
                over.append(f"{style} | {song} | seed {seed}: {peak:.1f} dBTP")
    shutil.rmtree(folder, ignore_errors=True)
    for line in failed:
        print("export failed: " + line)
    for line in over:
        print("over the limit: " + line)
    print(f"export_peaks: {len(jobs)} exports, {len(over)} over {LIMIT_DBTP} dBTP, "
          f"{len(failed)} failed")
    return 1 if over or failed else 0


if __name__ == "__main__":
    sys.exit(main())
