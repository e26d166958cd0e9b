#!/usr/bin/env python3
"""An import that brings in nothing says why, once, and prints no count.

    tests/cli/failed_import_test.py ZORVI

Every route of `zorvi import` (a link, an older link, a link on the standard input, a
song file, a page) with every cause that route can meet, made with strace's fault
injection on the calls that name the file (-P):
  - the file cannot be read: every read of it fails with EIO, or with ENOSPC;
  - the copy into the inbox cannot be made: the inbox folder's mkdir fails;
  - the library can only be read: the first open of its lock file fails with EROFS (found
    by its number among the opens of a run that fails nothing);
  - the link was cut short.
Each run exits 1, prints that cause's message (its own key) once and no other failure,
prints nothing on standard output, and leaves the stored state (both files parsed, every
key, the files beside them) as it was. Exit 77 where strace cannot trace.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "library"))
import injected_errors as table  # noqa: E402

LOCK = os.path.join("Documents", "UserSongs.lock")
INBOX = os.path.join("Documents", "Inbox")
READS = "read,pread64,readv,sendfile,copy_file_range"


def legacy_link(cut=False):
    fields = ["Old Tune", "Someone", "Medium Swing", "C", "4/4", "C7 F7 C7 G7"]
    return "zorvibook://" + urllib.parse.quote("=".join(fields[:4] if cut else fields), safe="")


def unreadable(error):
    # Every call that reads the file fails (the copy of a file as well as a read of it).
    return "IMPORT_UNREADABLE_FILE", lambda home, path, when: [
        "-P", path, "-e", "trace=" + READS, "-e", f"inject={READS}:error={error}"]


CAUSES = {
    "unreadable (EIO)": unreadable("EIO"),
    "unreadable (ENOSPC)": unreadable("ENOSPC"),
    "copy failed (mkdir EIO)": ("IMPORT_COPY_FAILED", lambda home, path, when: [
        "-P", os.path.join(home, INBOX), "-e", "trace=mkdir,mkdirat",
        "-e", "inject=mkdir,mkdirat:error=EIO"]),
    # The lock file is opened relative to its folder, which strace's -P cannot follow: the
    # open is found by its number in a run that fails nothing (lock_open_number).
    "read-only": ("LIBRARY_READ_ONLY", lambda home, path, when: [
        "-e", "trace=openat", "-e", f"inject=openat:error=EROFS:when={when}"]),
    "cut": ("IMPORT_LINK_CUT", None),
}

# route -> the causes it can meet
ROUTES = {
    "link": ["read-only", "cut"],
    "older link": ["read-only", "cut"],
    "standard input": ["unreadable (EIO)", "unreadable (ENOSPC)", "read-only", "cut"],
    "song file": ["unreadable (EIO)", "unreadable (ENOSPC)", "copy failed (mkdir EIO)",
                  "read-only"],
    "page": ["unreadable (EIO)", "unreadable (ENOSPC)", "read-only"],
}


def arguments(route, cause, home, link):
    """(import arguments, the file whose reads fail, the standard input's file)."""
    cut = cause == "cut"
    if route == "link":
        return ["import", link[:-1] if cut else link], None, None
    if route == "older link":
        return ["import", legacy_link(cut)], None, None
    if route == "standard input":
        given = os.path.join(home, "in", "link.txt")
        with open(given, "w", encoding="utf-8") as f:
            f.write(link[:-1] if cut else link)
        return ["import", "-"], given, given
    source = os.path.join(home, "in", table.SOURCES["file" if route == "song file" else "page"])
    return ["import", source], source, None


def lock_open_number(binary, home, args, stdin):
    """The number of the lock file's open in a run on a copy of `home` that fails nothing."""
    counted = table.fresh_copy(home, home + ".count")
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as trace, \
            open(stdin or os.devnull, "rb") as given:
        subprocess.run(["strace", "-f", "-qq", "-o", trace.name, "-e", "trace=openat", binary,
                        "--home", counted] + args, stdin=given, capture_output=True, timeout=60)
        number = 0
        for line in trace.read().splitlines():
            if "openat(" not in line or "resumed>" in line:
                continue
            number += 1
            if "UserSongs.lock" in line and "O_RDWR" in line:
                return number
    return None


def check(route, cause, home, binary, link):
    key, injection = CAUSES[cause]
    args, path, stdin = arguments(route, cause, home, link)
    before = table.stored_state(table.fresh_copy(home, home + ".before"))
    command = [binary, "--home", home] + args
    if injection:
        when = lock_open_number(binary, home, args, stdin) if cause == "read-only" else 1
        if when is None:
            return [f"{route} × {cause}: no open of the lock file"]
        command = (["strace", "-f", "-qq", "-o", "/dev/null"] + injection(home, path, when)
                   + command)
    with open(stdin or os.devnull, "rb") as given:
        result = subprocess.run(command, stdin=given, capture_output=True, timeout=60)
    out = result.stdout.decode("utf-8", "replace")
    err = result.stderr.decode("utf-8", "replace")
    case = f"{route} × {cause}"
    failures = []
    if result.returncode != 1:
        failures.append(f"{case}: exit {result.returncode}")
    if out.strip():
        failures.append(f"{case}: printed {out.strip()!r}")
    told = [line for line in err.splitlines() if not line.startswith("zorvi: ")]
    if [line.split(":", 1)[0] for line in told] != [key]:
        failures.append(f"{case}: said {told!r}, not one {key} line")
    state = table.stored_state(home)
    if state != before:
        failures.append(f"{case}: stored {table.differing(state, before)}")
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(sys.argv[1])
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("failed_import_test: strace cannot trace here; skipped")
        return 77
    base = tempfile.mkdtemp()
    failures = []
    runs = 0
    try:
        seeded = os.path.join(base, "seed")
        link = table.seed(binary, seeded)
        for route, causes in ROUTES.items():
            for cause in causes:
                home = table.fresh_copy(seeded, os.path.join(base, "run"))
                failures += check(route, cause, home, binary, link)
                runs += 1
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for line in failures:
        print("  " + line)
    print(f"failed_import_test: {runs} runs over {len(ROUTES)} routes, "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
