#!/usr/bin/env python3
"""The default build leaves the benchmarks out.

Checks, without building anything, in a build folder configured with the benchmarks
defined and the options at their defaults (as every preset has them):
- the default target compiles and links nothing from bench/;
- `zorvi_benchmarks` (what `cmake --build --preset bench` builds) still builds them.

Usage: check_lean_build.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile


def dry_run(build, target):
    return subprocess.run(["ninja", "-C", build, "-n", "-v", target],
                          check=True, capture_output=True, text=True).stdout


def main():
    source = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as build:
        configure = subprocess.run(
            ["cmake", "-S", source, "-B", build, "-G", "Ninja",
             "-DZORVI_BUILD_TESTS=OFF", "-DZORVI_BUILD_BENCH=ON"],
            capture_output=True, text=True)
        if configure.returncode != 0:
            print(configure.stdout[-3000:], configure.stderr[-3000:])
            failures.append("a configure with the benchmarks defined failed")
        else:
            everything = dry_run(build, "all")
            strays = sorted(set(re.findall(r" -o (bench/\S+)", everything)))
            if strays:
                failures.append(f"the default target builds benchmarks: {strays[:5]}")
            benchmarks = set(re.findall(r" -o bench/([\w-]+) ", dry_run(build, "zorvi_benchmarks")))
            if not any(name.endswith("_bench") for name in benchmarks):
                failures.append("zorvi_benchmarks links no benchmark: are they gone?")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
