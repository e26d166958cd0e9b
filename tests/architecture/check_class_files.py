#!/usr/bin/env python3
"""A class of the window's code is defined in one or two .cpp files.

A class whose members are spread over more files holds more than one job: its parts
become classes of their own. Reads each src/ui .cpp file's member definitions (a line
at column 0 naming `Class::member(`) and fails on each class defined in more than two
files, naming them. The generated icon tables are one class by construction and are
left out.

Usage: check_class_files.py SRC_DIR
"""
import os
import re
import sys

MAX_FILES = 2
GENERATED = {"InstrumentIcons", "PlayerIcons"}

DEFINITION = re.compile(r"^(?![\s/#])(?:[^(=;]*?[\s*&])?((?:[A-Z]\w*::)+)~?\w+\s*\(")


def classes_by_file(ui):
    files = {}
    for root, _, names in os.walk(ui):
        for name in sorted(names):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as source:
                for line in source:
                    match = DEFINITION.match(line)
                    if match:
                        owner = match.group(1)[:-2]
                        files.setdefault(owner, set()).add(os.path.relpath(path, ui))
    return files


def main():
    ui = os.path.join(os.path.abspath(sys.argv[1]), "ui")
    files = classes_by_file(ui)
    failures = []
    for owner, paths in sorted(files.items()):
        if owner in GENERATED:
            continue
        if len(paths) > MAX_FILES:
            failures.append(f"{owner} is defined in {len(paths)} files: "
                            + ", ".join(f"ui/{p}" for p in sorted(paths)))
    for line in failures:
        print(line)
    print(f"{len(failures)} class(es) of src/ui over {MAX_FILES} files")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
