#!/usr/bin/env python3
"""Every file the program reads from a path opens through the one guarded open.

    tests/architecture/check_guarded_reads.py SRC

A read of a path that bypasses foundation/guarded_open (a QFile opened for reading, an
std::ifstream, fopen for reading, open/openat for reading, a libxml2 or libplist reader
of a path) waits on a FIFO, reads /dev/zero without end and follows any link. Found in
the code, each one fails this check unless it reads the program's own resources
(":/..."), standard input, or stands in the list below with its reason.
"""

import os
import re
import sys

# file -> why its raw read is no file of the program's folders nor one it imports.
ALLOWED = {
    "foundation/guarded_open.cpp": "the guarded open itself",
    "foundation/durable_file.cpp": "the write's own temporary file and the folder's sync",
    "foundation/detail/guarded_target.cpp": "the walk's folders, opened O_PATH",
    "foundation/localization.cpp": "the strings tables of the resources",
    "app/first_list_probe.cpp": "/proc/self/stat",
}

QFILE = re.compile(r"\bQFile\s+(\w+)\s*[({]\s*([^;]*?)\s*[)}]\s*;")
OPENED_FOR_READING = r"\b{name}\s*\.\s*open\s*\(\s*(?:stdin\s*,\s*)?[^;]*(ReadOnly|ReadWrite)"
RAW = [
    (re.compile(r"std::ifstream|std::fstream"), "a stream of a path"),
    (re.compile(r"\bQFile::copy\b"), "QFile::copy"),
    (re.compile(r"\bfopen\s*\([^;]*\"r"), "fopen for reading"),
    (re.compile(r"(?<![\w.])(?:::)?open(?:at)?\s*\([^;]*O_(?:RDONLY|RDWR)"), "open for reading"),
    (re.compile(r"\b(xmlReadFile|xmlParseFile|htmlReadFile|xmlCtxtReadFile|plist_read_from_file)\b"),
     "a reader of a path"),
]


def resource(argument):
    return (argument.startswith('QStringLiteral(":/') or argument.startswith('":/')
            or "Resource" in argument or argument == "resource" or not argument)


def main():
    source = sys.argv[1]
    found = []
    for folder, _, names in os.walk(source):
        for name in names:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, source)
            if relative in ALLOWED:
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            code = re.sub(r"//[^\n]*", "", text)
            for match in QFILE.finditer(code):
                variable, argument = match.group(1), match.group(2)
                if resource(argument):
                    continue
                if re.search(OPENED_FOR_READING.format(name=variable), code):
                    line = code.count("\n", 0, match.start()) + 1
                    found.append(f"{relative}:{line}: QFile {variable}({argument}) read")
            for pattern, what in RAW:
                for match in pattern.finditer(code):
                    line = code.count("\n", 0, match.start()) + 1
                    found.append(f"{relative}:{line}: {what}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} read(s) of a path outside foundation::openGuarded "
              "(foundation/guarded_open.h): route them through it, or list the file with why")
        return 1
    print("every read of a path goes through the guarded open")
    return 0


if __name__ == "__main__":
    sys.exit(main())
