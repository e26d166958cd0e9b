#!/usr/bin/env python3
"""The README's first command installs and builds only the program.

Checks, without building anything:
- `scripts/setup program --print` names none of the packages only the tests, benchmarks,
  fuzzers or data tools use, and every one it names is also in the full list;
- a build folder configured as scripts/run configures a fresh one (the program preset:
  tests and benchmarks off) needs neither GoogleTest nor Google Benchmark, and its
  `zorvi_programs` target compiles nothing from tests/ or bench/, carries no debug
  information and links only the programs and the icon tool.

Usage: check_program_build.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

# Packages a program-only set must not hold: each serves the tests or the tools alone.
TEST_ONLY = {
    "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang", "libclang-rt-dev",
    "musescore3", "xvfb", "at-spi2-core", "python3-pyatspi", "dbus-x11", "sox",
    "fluidsynth", "ffmpeg", "python3-mido", "python3-shapely", "timgm6mb-soundfont",
    "libxml2-utils", "pulseaudio",
}
PROGRAMS = {"zorvi-pro", "zorvi", "zorvi-media", "zorvi-app-icon"}


def packages(source, *args):
    out = subprocess.run(["bash", os.path.join(source, "scripts/setup"), *args, "--print"],
                         check=True, capture_output=True, text=True).stdout
    return set(out.split())


def main():
    source = os.path.abspath(sys.argv[1])
    failures = []

    program, everything = packages(source, "program"), packages(source)
    if program & TEST_ONLY:
        failures.append(f"the program's packages hold test-only ones: {sorted(program & TEST_ONLY)}")
    if not program <= everything:
        failures.append(f"packages missing from the full list: {sorted(program - everything)}")

    with tempfile.TemporaryDirectory() as build:
        configure = subprocess.run(
            ["cmake", "--preset", "program", "-S", source, "-B", build],
            capture_output=True, text=True, cwd=source)
        if configure.returncode != 0:
            print(configure.stdout[-3000:], configure.stderr[-3000:])
            failures.append("a program-only configure failed")
        else:
            cache = open(os.path.join(build, "CMakeCache.txt")).read()
            for package in ("GTest_DIR", "benchmark_DIR"):
                if re.search(rf"^{package}:PATH=(?!{package}-NOTFOUND).+$", cache, re.M):
                    failures.append(f"a program-only configure looked for {package}")
            dry = subprocess.run(["ninja", "-C", build, "-n", "-v", "zorvi_programs"],
                                 check=True, capture_output=True, text=True).stdout
            compiled = re.findall(r" -c (\S+)", dry)
            if not compiled:
                failures.append("the dry run compiles nothing: is zorvi_programs gone?")
            strays = [f for f in compiled if f"{source}/tests/" in f or f"{source}/bench/" in f]
            if re.search(r" -g\b", dry):
                failures.append("zorvi_programs compiles with debug information")
            if strays:
                failures.append(f"zorvi_programs compiles test or bench sources: {strays[:5]}")
            linked = set(re.findall(r" -o (?:\S*/)?([\w.-]+) ", dry))
            executables = {name for name in linked if "." not in name}
            if executables != PROGRAMS:
                failures.append(f"zorvi_programs links {sorted(executables)}, not {sorted(PROGRAMS)}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
