#!/usr/bin/env python3
"""MusicXML endings and note lengths as a notation program reads them back.

Every Exercises chart with endings and a table of charts are exported with
`zorvi export --format musicxml`, read and written again by MuseScore 3, and the
volta spans MuseScore keeps (first and last measure, closed or open) must be the
chart's endings. A chart of bars of five, seven and six beats and of three chords in
four beats must read without MuseScore's complaint that a note's type is not its
length. Skips (77) where MuseScore 3 is not installed.

usage: musescore_roundtrip.py ZORVI
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CHARTS = {
    "one-bar endings": ("{T44C7   |N1F7   }|N2G7   ]*BC7   Z",
                        [(2, 2, "stop"), (3, 3, "discontinue")]),
    "two-bar first ending": ("{T44C7   |N1F7   |G7   }|N2G7   |C7   ]*BA7   |D7   Z",
                             [(2, 3, "stop"), (4, 5, "discontinue")]),
    "three endings": ("{T44C7   |N1F7   }|N2G7   }|N3A7   Z",
                      [(2, 2, "stop"), (3, 3, "stop"), (4, 4, "discontinue")]),
    "ending at the end of the song": ("{T44C7   |N1F7   }|N2G7   |C7   |",
                                      [(2, 2, "stop"), (3, 4, "discontinue")]),
}


# Bars whose slash notes were written as "whole" notes of another length.
LENGTHS = "[T54C^7    |T44C^7 F7 G7 |T74D7    |T32E7   |T12F7   Z"


def volta_spans(path):
    """(first measure, last measure, stop type) of every ending, in order."""
    spans, open_starts = [], {}
    for measure in ET.parse(path).getroot().iter("measure"):
        number = int(measure.get("number"))
        for ending in measure.iter("ending"):
            kind = ending.get("type")
            key = ending.get("number")
            if kind == "start":
                open_starts[key] = number
            elif key in open_starts:
                spans.append((open_starts.pop(key), number, kind))
    return spans + [(start, None, None) for start in open_starts.values()]


def run(zorvi, home, *args):
    env = dict(os.environ, ZORVI_HOME=home, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([zorvi, *args], env=env, capture_output=True, text=True, check=True)


def main():
    zorvi = sys.argv[1]
    mscore = shutil.which("mscore3") or shutil.which("musescore3")
    if not mscore:
        print("skip: MuseScore 3 (mscore3) is not installed")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        titles = {}
        for name, (chart, expected) in CHARTS.items():
            title = "Endings " + str(len(titles) + 1)
            run(zorvi, home, "add", "--title", title, "--composer", "Test", "--style",
                "Medium Swing", "--key", "C", "--chart", chart)
            titles[title] = (name, expected)
        for title in run(zorvi, home, "list").stdout.splitlines():
            chart = __import__("json").loads(run(zorvi, home, "show", title).stdout)
            if title not in titles and "N1" in chart["chordProgression"]:
                titles[title] = (title, None)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                   XDG_RUNTIME_DIR=os.path.join(work, "run"), HOME=os.path.join(work, "user"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        os.makedirs(env["HOME"])
        for index, (title, (name, expected)) in enumerate(sorted(titles.items())):
            ours = os.path.join(work, f"{index}.musicxml")
            back = os.path.join(work, f"{index}-back.musicxml")
            run(zorvi, home, "export", "--format", "musicxml", title, "-o", ours)
            subprocess.run([mscore, "-o", back, ours], env=env, capture_output=True, timeout=120,
                           check=True)
            written, read = volta_spans(ours), volta_spans(back)
            if expected is not None and written != expected:
                failures.append(f"{name}: written {written}, chart has {expected}")
            if read != written:
                failures.append(f"{name}: MuseScore read {read}, written {written}")
            print(f"{name}: {read}")
        run(zorvi, home, "add", "--title", "Lengths", "--composer", "Test", "--style",
            "Medium Swing", "--key", "C", "--chart", LENGTHS)
        ours = os.path.join(work, "lengths.musicxml")
        run(zorvi, home, "export", "--format", "musicxml", "Lengths", "-o", ours)
        read = subprocess.run([mscore, "-o", os.path.join(work, "lengths.mscx"), ours], env=env,
                              capture_output=True, text=True, timeout=120)
        said = [line for line in (read.stdout + read.stderr).splitlines()
                if "duration" in line.lower()]
        if read.returncode != 0 or said:
            failures.append(f"note lengths: MuseScore says {said or read.returncode}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
