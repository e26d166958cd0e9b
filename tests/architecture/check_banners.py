#!/usr/bin/env python3
"""No banner comments in the window's code.

A file that needs `// --- Section ---` lines to be read holds more than one job: it is
split instead. Fails on every line of src/ui whose comment begins with three dashes
(or three equals signs) and names each.

Usage: check_banners.py SRC_DIR
"""
import os
import re
import sys

BANNER = re.compile(r"^\s*//\s*(---|===)")


def main():
    ui = os.path.join(os.path.abspath(sys.argv[1]), "ui")
    found = []
    for root, _, files in os.walk(ui):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    if BANNER.match(line):
                        found.append(f"{os.path.relpath(path, ui)}:{number}: {line.strip()}")
    for line in found:
        print(f"banner: ui/{line}")
    print(f"{len(found)} banner(s) in src/ui")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
