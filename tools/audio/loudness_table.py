#!/usr/bin/env python3
"""Every style's loudness as a user exports it: the whole mix and each part alone.

usage: loudness_table.py ZORVI [OUT.tsv] [STYLE ...]

Runs the program's own `export --format wav` (the room it always plays with
included) on the library's first song, two choruses, once per style with the
whole band and once per part soloed through the mixer settings (the comping,
bass and drums volumes of the user's defaults), in a home folder of its own,
and measures each file with ffmpeg's EBU R128 filter: integrated loudness
(LUFS) and the sample peak (dBFS) of the whole mix. Prints a table (and writes
it to OUT.tsv) with, per style, the mix, its peak, the three parts and the
distances the mix rule sets: comping minus bass, drums under the louder of
comping and bass. Also the spread over the styles. The program's `zorvi-media`
must lie beside ZORVI.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile

SOLOS = {"mix": (1, 1, 1), "comping": (1, 0, 0), "bass": (0, 1, 0), "drums": (0, 0, 1)}
VOLUMES = ("PLAYER_PIANO_VOLUME", "PLAYER_BASS_VOLUME", "PLAYER_DRUMS_VOLUME")


def run(args, env):
    return subprocess.run(args, env=env, capture_output=True, text=True)


def measure(path):
    """(integrated LUFS, sample peak dBFS) of a WAV file, None where unmeasured."""
    out = run(["ffmpeg", "-nostats", "-i", path, "-af", "ebur128=peak=sample", "-f", "null",
               "-"], os.environ).stderr
    summary = out[out.rfind("Summary:"):]
    loud = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    value = lambda m: float(m.group(1)) if m and m.group(1) != "-inf" else None  # noqa: E731
    return value(loud), value(peak)


def fmt(x):
    return "-" if x is None else f"{x:.1f}"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    zorvi = sys.argv[1]
    out_path = sys.argv[2] if len(sys.argv) > 2 else None
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, ZORVI_HOME=home)
        song = run([zorvi, "list"], env).stdout.splitlines()[0]
        styles = sys.argv[3:] or [line.split("\t")[1] for line in
                                  run([zorvi, "styles"], env).stdout.splitlines() if "\t" in line]
        wav = os.path.join(home, "part.wav")
        rows = [["style", "mix", "peak", "comping", "bass", "drums", "comping-bass",
                 "drums under"]]
        for style in styles:
            found = {}
            for name, volumes in SOLOS.items():
                for key, volume in zip(VOLUMES, volumes):
                    run([zorvi, "defaults", "set", key, str(volume)], env)
                for _ in range(2):  # once more where a busy machine failed a render
                    done = run([zorvi, "export", "--format", "wav", song, "--style", style,
                                "--choruses", "2", "-o", wav], env)
                    if done.returncode == 0:
                        break
                found[name] = measure(wav) if done.returncode == 0 else (None, None)
            c, b, d = (found[p][0] for p in ("comping", "bass", "drums"))
            balance = c - b if c is not None and b is not None else None
            under = max(c, b) - d if None not in (c, b, d) else None
            rows.append([style, fmt(found["mix"][0]), fmt(found["mix"][1]), fmt(c), fmt(b), fmt(d),
                         fmt(balance), fmt(under)])
            print("\t".join(rows[-1]), flush=True)
        mixes = [float(r[1]) for r in rows[1:] if r[1] != "-"]
        peaks = [float(r[2]) for r in rows[1:] if r[2] != "-"]
        if mixes:
            print(f"mix: {min(mixes):.1f} .. {max(mixes):.1f} LUFS, median "
                  f"{statistics.median(mixes):.1f}; highest peak {max(peaks):.1f} dBFS")
        if out_path:
            with open(out_path, "w", encoding="utf-8") as f:
                f.write("".join("\t".join(r) + "\n" for r in rows))


if __name__ == "__main__":
    main()
