#!/usr/bin/env python3
"""Fails each file call of each changing `zorvi` command in turn and tabulates what
the user was told against what was stored.

    tools/library/injected_errors.py ZORVI [--errno EIO] [--commands add,trash,...]

For every command, the file system calls it makes are counted once (strace -c), then
the command runs again once per call with that call failing (strace's fault injection):
each outcome is "exit 0, stored", "exit 1, nothing stored" or something else, which is
printed with the call that gave it. A fresh copy of one seeded home serves each run.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

SYSCALLS = ["openat", "read", "write", "fsync", "fdatasync", "rename", "renameat",
            "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat", "ftruncate", "close"]


def zorvi(binary, home, args, strace=None):
    command = [binary, "--home", home] + args
    if strace:
        command = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace + command
    return subprocess.run(command, capture_output=True, text=True, timeout=60)


def lines(binary, home, args):
    result = zorvi(binary, home, args)
    return result.stdout.splitlines() if result.returncode == 0 else None


# name -> (arguments, is it stored?)
def commands(binary):
    def listed(title, *where):
        return lambda home: title in (lines(binary, home, ["list", *where]) or [])

    def in_playlists(name):
        return lambda home: any(l.split("\t")[0] == name or l.startswith(name + " ")
                                for l in (lines(binary, home, ["playlists"]) or []))

    def keyed(title):
        def check(home):
            chosen = zorvi(binary, home, ["defaults", "get", "TRANSPOSED_SONG_TITLES"]).stdout
            return f'"{title}"' in chosen
        return check

    return {
        "add": (["add", "--title", "Injected", "--composer", "Me", "--style", "Pop-Rock",
                 "--key", "C", "--chart", "C F G C"], listed("Injected")),
        "trash": (["trash", "Minor Blues in C"], listed("Minor Blues in C", "--trash")),
        "untrash": (["untrash", "Tango Study"], lambda home: not listed("Tango Study", "--trash")(home)),
        "empty-trash": (["empty-trash"], lambda home: not listed("Tango Study", "--trash")(home)),
        "playlist create": (["playlist", "create", "Injected"], in_playlists("Injected")),
        "playlist add": (["playlist", "add", "Gig", "Lydian Float"], listed("Lydian Float", "--playlist", "Gig")),
        "set-key": (["set-key", "Lydian Float", "Eb"], keyed("Lydian Float")),
    }


def seed(binary, home):
    for args in (["list"], ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Dorian Vamp"],
                 ["trash", "Tango Study"]):
        if zorvi(binary, home, args).returncode != 0:
            sys.exit(f"could not seed the library: zorvi {' '.join(args)}")


def counts(binary, home, args):
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as out:
        subprocess.run(["strace", "-f", "-qq", "-c", "-o", out.name, "-e", "trace=" + ",".join(SYSCALLS),
                        binary, "--home", home] + args, capture_output=True, timeout=60)
        calls = {}
        for line in out.read().splitlines():
            parts = line.split()
            if len(parts) >= 5 and parts[-1] in SYSCALLS and parts[3].isdigit():
                calls[parts[-1]] = int(parts[3])
        return calls


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zorvi")
    parser.add_argument("--errno", default="EIO")
    parser.add_argument("--commands", default="")
    options = parser.parse_args()
    binary = os.path.abspath(options.zorvi)
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("injected_errors: strace cannot trace here; skipped")
        return 77
    base = tempfile.mkdtemp()
    seeded = os.path.join(base, "seed")
    seed(binary, seeded)
    table = commands(binary)
    chosen = options.commands.split(",") if options.commands else list(table)
    totals = Counter()
    others = []
    for name in chosen:
        args, stored = table[name]
        fresh = os.path.join(base, "count")
        shutil.rmtree(fresh, ignore_errors=True)
        shutil.copytree(seeded, fresh, symlinks=True)
        outcome = Counter()
        for call, n in counts(binary, fresh, args).items():
            for when in range(1, n + 1):
                home = os.path.join(base, "run")
                shutil.rmtree(home, ignore_errors=True)
                shutil.copytree(seeded, home, symlinks=True)
                result = zorvi(binary, home, args,
                               ["-e", f"inject={call}:error={options.errno}:when={when}"])
                was_stored = stored(home)
                if result.returncode == 0 and was_stored:
                    outcome["exit 0, stored"] += 1
                elif result.returncode != 0 and not was_stored:
                    outcome["exit 1, nothing stored"] += 1
                else:
                    outcome["other"] += 1
                    others.append(f"{name}: {call} #{when}: exit {result.returncode}, "
                                  f"{'stored' if was_stored else 'not stored'}: "
                                  f"{result.stderr.strip().splitlines()[-1:]}")
        totals.update(outcome)
        print(f"{name:16} exit 0 stored {outcome['exit 0, stored']:4}   "
              f"exit 1 nothing stored {outcome['exit 1, nothing stored']:4}   "
              f"other {outcome['other']:3}")
    print(f"{'all':16} exit 0 stored {totals['exit 0, stored']:4}   "
          f"exit 1 nothing stored {totals['exit 1, nothing stored']:4}   other {totals['other']:3}")
    for line in others:
        print("  " + line)
    shutil.rmtree(base, ignore_errors=True)
    return 1 if others else 0


if __name__ == "__main__":
    sys.exit(main())
