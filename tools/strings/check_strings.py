#!/usr/bin/env python3
"""Checks that the English strings tables define every key once.

usage: check_strings.py STRINGS_FOLDER

Every module ships its texts as a flat JSON object in STRINGS_FOLDER/<module>.json
and the program merges them all into one table, so a key two files define is shown
with whichever file loads last, and a key one file repeats loses its first text
without a word. A text more than one screen shows belongs in the file of a module
that every one of those screens links (ui_platform.json for the screens' shared
buttons). Fails, naming every file and line, on a key defined twice anywhere, and on
a file that is not a flat object of texts.
"""

import json
import os
import re
import sys


def entries(path):
    """The (key, text) pairs of one file, in order, repeats kept."""
    with open(path, encoding="utf-8") as file:
        return json.load(file, object_pairs_hook=lambda pairs: pairs)


def key_lines(path):
    """The line of each appearance of each key in a file, in order."""
    lines = {}
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, start=1):
            match = re.match(r'\s*"((?:[^"\\]|\\.)*)"\s*:', line)
            if match:
                key = json.loads('"' + match.group(1) + '"')
                lines.setdefault(key, []).append(number)
    return lines


def problems(folder):
    found = []
    places = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(folder, name)
        try:
            pairs = entries(path)
        except (OSError, ValueError) as error:
            found.append(f"{name}: not readable as JSON ({error})")
            continue
        if not isinstance(pairs, list):
            found.append(f"{name}: not a flat object of texts")
            continue
        lines = key_lines(path)
        seen = {}
        for key, text in pairs:
            if not isinstance(text, str):
                found.append(f"{name}: the value of {key} is not a text")
            index = seen.get(key, 0)
            seen[key] = index + 1
            numbers = lines.get(key, [])
            line = numbers[index] if index < len(numbers) else 0
            places.setdefault(key, []).append((name, line, text))
    for key, where in places.items():
        if len(where) > 1:
            listed = ", ".join(f"{name}:{line} {json.dumps(text, ensure_ascii=False)}"
                               for name, line, text in where)
            found.append(f"the key {key} is defined {len(where)} times: {listed}")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    found = problems(argv[1])
    for line in found:
        print(line)
    if found:
        return 1
    print(f"every key is defined once in {argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
