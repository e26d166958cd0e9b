#!/usr/bin/python3
"""A generation's memory grows with the bars it plays, not with the bars times the
chart's length: `zorvi generate` of a 960-bar chart played 30 times (28,800 bars,
each with its highlight) peaks at most 50 MB above the same program generating
one bar.

usage: generation_memory_test.py ZORVI
"""
import os
import subprocess
import sys
import tempfile

LIMIT_MB = 50
CHORDS = ["C^7", "A-7", "D-7", "G7", "E-7", "A7", "F^7", "Bb7"]


def long_chart(bars=960):
    """Sections of 16 bars, A and B in turn, one chord a bar."""
    text = ""
    for i in range(bars):
        if i == 0:
            text += "*A[T44"
        elif i % 16 == 0:
            text += "*B[" if i % 32 else "*A["
        text += CHORDS[i % len(CHORDS)] + "   "
        text += "|" if (i + 1) % 16 else "]"
    return text[:-1] + "Z"


def peak_mb(zorvi, home, chart, choruses, out):
    """Peak resident memory of one `zorvi generate`, in MB."""
    env = dict(os.environ, ZORVI_HOME=home, QT_QPA_PLATFORM="offscreen")
    child = subprocess.Popen([zorvi, "generate", "--chart", chart, "--key", "C", "--choruses",
                              str(choruses), "--seed", "1", "-o", out], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if child.returncode != 0:
        sys.exit(f"zorvi generate failed ({child.returncode}): {error.strip()}")
    return usage.ru_maxrss / 1024.0  # kilobytes on Linux


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    zorvi = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        out = os.path.join(home, "out.mid")
        base = peak_mb(zorvi, home, "*A[T44C^7   Z", 1, out)
        long = peak_mb(zorvi, home, long_chart(), 30, out)
    above = long - base
    print(f"one bar: {base:.1f} MB; 960 bars x 30 choruses: {long:.1f} MB "
          f"({above:.1f} MB above, at most {LIMIT_MB})")
    if above > LIMIT_MB:
        print("FAIL: the generation's memory grows with the chart's length for every bar played")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
