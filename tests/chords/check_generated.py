#!/usr/bin/python3
"""Fails when the committed chord tables differ from what the generator writes now.

    check_generated.py GENERATOR RESOURCE_DIR

Regenerate with: /usr/bin/python3 tools/chords/generate.py
"""

import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    generator, committed = Path(sys.argv[1]), Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sys.executable, str(generator), scratch], check=True)
        fresh = sorted(Path(scratch).glob("*.plist"))
        stale = [p.name for p in fresh
                 if not (committed / p.name).exists()
                 or (committed / p.name).read_bytes() != p.read_bytes()]
        extra = sorted({p.name for p in committed.glob("*.plist")} - {p.name for p in fresh})
    for name in stale:
        print("%s differs from the generator's output" % name)
    for name in extra:
        print("%s is not written by the generator" % name)
    if stale or extra:
        print("regenerate: /usr/bin/python3 tools/chords/generate.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
