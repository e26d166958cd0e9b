#!/usr/bin/env python3
"""The AAC export against its WAV over every style, as a user exports them.

usage: aac_loudness_sweep.py ZORVI [--jobs N] [--subset] [--styles A,B] [--seeds 1-5]
                             [--table OUT.tsv]

For each style (`ZORVI styles`), each of three built-in songs and each seed, exports the
song as WAV and as AAC (`export --format wav|m4a --seed N`: the same seeded sound twice)
and measures both files with ffmpeg's loudness meter (`ebur128=peak=true`): integrated
loudness (LUFS) and true peak (dBTP) as decoded. Prints the counts the AAC export is
held to: files over -1 dBTP, files more than 0.3 LU under their WAV, the worst
difference, the worst rise of the true peak over the WAV's, the files the converter
encoded more than once, and the peak of what the AAC adds to its WAV (decoded less the
WAV, level matched), where a burst or click stands out of the coder's noise. The
converter changes a file's level only when it encodes it again lower, so a file 0.25 LU
or more under its WAV was encoded again (each further encoding lowers the level by
0.4 dB or more).

--subset: every style at seed 1 and the styles named in SUBSET_STYLES at every seed, a
fixed part of the sweep for a short session. --jobs: exports side by side (at most 6).
Each job has a home folder of its own, so no two exports share a library lock. Run by
hand; the whole sweep (705 songs) takes long. The program's `zorvi-media` must lie
beside ZORVI.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

SONGS = ["Sign and Coda", "Rhythm Changes in Bb", "Jazz Blues in F"]
SUBSET_STYLES = ["Pop-Reggae", "Latin-Brazil: Bossa Acoustic", "Pop-RnB", "Jazz-Doo Doo Cats",
                 "Jazz-Even 16ths", "Latin-Cuba: Bolero"]
CEILING_DBTP = -1.0
MOST_LU_UNDER = 0.3
REENCODED_LU_UNDER = 0.25
# A residual peak over this stands out of the coder's own error (-13 dBFS or less on
# every export without its low-rate tools): a burst or click the WAV lacks.
CLICK_DBFS = -10.0
MOST_JOBS = 6


def residual(wav, aac, gain_db):
    """The sample peak (dBFS) of the decoded AAC less its WAV, the AAC brought back by
    `gain_db` first (the level the converter took off): a burst or a click the WAV lacks
    stands out of the coder's noise floor."""
    k = 10 ** (-gain_db / 20)
    graph = ("[0:a]aformat=sample_fmts=flt:channel_layouts=stereo[w];"
             "[1:a]aformat=sample_fmts=flt:channel_layouts=stereo[d];"
             f"[w][d]amerge=inputs=2,pan=stereo|c0={k:.5f}*c2-c0|c1={k:.5f}*c3-c1,"
             "astats=measure_perchannel=none:measure_overall=Peak_level")
    out = subprocess.run(["ffmpeg", "-nostats", "-i", wav, "-i", aac, "-filter_complex", graph,
                          "-f", "null", "-"], capture_output=True, text=True, timeout=600).stderr
    found = re.search(r"Peak level dB:\s+(-?[\d.]+|-inf)", out)
    return float(found.group(1)) if found and found.group(1) != "-inf" else None


def meter(path):
    """(integrated LUFS, true peak dBTP) of a file as decoded, None where unmeasured."""
    out = subprocess.run(["ffmpeg", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f",
                          "null", "-"], capture_output=True, text=True, timeout=600).stderr
    summary = out[out.rfind("Summary:"):]
    loudness = re.search(r"I:\s+(-?[\d.]+) LUFS", summary)
    peak = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+) dBFS", summary)
    if not loudness or not peak:
        return None
    return float(loudness.group(1)), float(peak.group(1))


class Worker(threading.local):
    folder = None


def export(zorvi, folder, style, song, seed):
    """The row of one export: style, song, seed, WAV and AAC readings, or an error."""
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    readings = []
    for form in ("wav", "m4a"):
        out = os.path.join(folder, "export." + form)
        if os.path.exists(out):
            os.remove(out)
        made = subprocess.run([zorvi, "--home", home, "export", "--format", form, song,
                               "--style", style, "--seed", str(seed), "-o", out],
                              capture_output=True, text=True, timeout=1800)
        if made.returncode != 0:
            return style, song, seed, None, f"{form}: {made.stderr.strip()}"
        reading = meter(out)
        if reading is None:
            return style, song, seed, None, f"{form}: no meter reading"
        readings.append(reading)
    (wav_lufs, wav_peak), (aac_lufs, aac_peak) = readings
    off = residual(os.path.join(folder, "export.wav"), os.path.join(folder, "export.m4a"),
                   aac_lufs - wav_lufs)
    if off is None:
        return style, song, seed, None, "no residual reading"
    return style, song, seed, (wav_lufs, wav_peak, aac_lufs, aac_peak, off), ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zorvi")
    parser.add_argument("--jobs", type=int, default=MOST_JOBS)
    parser.add_argument("--subset", action="store_true")
    parser.add_argument("--styles", default="")
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("--table", default="")
    options = parser.parse_args()
    if not shutil.which("ffmpeg"):
        print("aac_loudness_sweep: no ffmpeg here")
        return 2
    zorvi = os.path.abspath(options.zorvi)
    first, _, last = options.seeds.partition("-")
    seeds = list(range(int(first), int(last or first) + 1))
    listed = subprocess.run([zorvi, "styles"], capture_output=True, text=True).stdout
    styles = [line.split("\t")[0] for line in listed.splitlines() if line.strip()]
    if options.styles:
        styles = [s for s in styles if s in options.styles.split(",")]
    runs = []
    for style in styles:
        for song in SONGS:
            for seed in seeds:
                if not options.subset or seed == seeds[0] or style in SUBSET_STYLES:
                    runs.append((style, song, seed))
    root = tempfile.mkdtemp(prefix="aac_sweep_")
    local = Worker()
    counter = iter(range(1 << 30))
    lock = threading.Lock()

    def job(run):
        if local.folder is None:
            with lock:
                local.folder = os.path.join(root, f"job-{next(counter)}")
        return export(zorvi, local.folder, *run)

    rows, failed = [], []
    jobs = max(1, min(MOST_JOBS, options.jobs))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for style, song, seed, reading, why in pool.map(job, runs):
            if reading is None:
                failed.append(f"{style} | {song} | seed {seed}: {why}")
            else:
                rows.append((style, song, seed) + reading)
    shutil.rmtree(root, ignore_errors=True)
    if options.table:
        with open(options.table, "w") as table:
            table.write("style\tsong\tseed\twav_lufs\twav_dbtp\taac_lufs\taac_dbtp\tdelta_lu"
                        "\tresidual_dbfs\n")
            for style, song, seed, wl, wp, al, ap, off in rows:
                table.write(f"{style}\t{song}\t{seed}\t{wl}\t{wp}\t{al}\t{ap}\t{al - wl:.1f}"
                            f"\t{off:.1f}\n")
    for line in failed:
        print("export failed: " + line)
    deltas = [(al - wl, style, song, seed) for style, song, seed, wl, wp, al, ap, _ in rows]
    over = [r for r in rows if r[6] > CEILING_DBTP]
    clicks = [r for r in rows if r[7] > CLICK_DBFS]
    under = [d for d in deltas if d[0] < -MOST_LU_UNDER]
    again = [d for d in deltas if d[0] <= -REENCODED_LU_UNDER]
    for delta, style, song, seed in sorted(under):
        print(f"under its WAV: {style} | {song} | seed {seed}: {delta:+.1f} LU")
    for style, song, seed, wl, wp, al, ap, _ in over:
        print(f"over {CEILING_DBTP} dBTP: {style} | {song} | seed {seed}: {ap:+.1f} dBTP")
    for style, song, seed, *_, off in clicks:
        print(f"off its WAV: {style} | {song} | seed {seed}: {off:+.1f} dBFS")
    worst = min(deltas)[0] if deltas else 0.0
    rise = max((ap - wp for *_, wp, al, ap, _ in rows), default=0.0)
    worst_off = max((r[7] for r in rows), default=-99.0)
    print(f"aac_loudness_sweep: {len(runs)} exports ({'subset' if options.subset else 'all'}), "
          f"{len(failed)} failed, {len(over)} over {CEILING_DBTP} dBTP, {len(under)} more than "
          f"{MOST_LU_UNDER} LU under their WAV, worst {worst:+.1f} LU, worst true-peak rise "
          f"{rise:+.1f} dB, {len(again)} encoded more than once, worst residual "
          f"{worst_off:+.1f} dBFS, {len(clicks)} with a residual over {CLICK_DBFS} dBFS")
    return 1 if failed or over or under or clicks else 0


if __name__ == "__main__":
    sys.exit(main())
