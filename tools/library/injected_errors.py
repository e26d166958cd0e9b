#!/usr/bin/env python3
"""Fails each file call of each changing `zorvi` command in turn and tabulates what
the user was told against what was stored.

    tools/library/injected_errors.py ZORVI [--errno EIO] [--commands add,trash,...]

For every command, the file system calls it makes are counted once (strace -c), then
the command runs again once per call with that call failing (strace's fault injection):
each outcome is "exit 0, stored", "exit 1, nothing stored" or something else, which is
printed with the call that gave it. A fresh copy of one seeded home serves each run.

The commands that write a file (exports, generate, render) write over an old one: stored
means the file holds what a run without failures writes, nothing stored that the old
file is whole and no temporary file is left beside it. A stored change whose sync the
disk did not confirm exits 0 and says so on standard error; the table counts those
apart ("exit 0, stored, unconfirmed"). --last N fails only the last N calls of each kind
(the media commands load hundreds of files before they write one), --calls only the
calls named (write,fsync,...).
"""

import argparse
import os
import re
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


OLD = b"old contents\n"
OUTPUTS = {"link": "out.txt", "html": "out.html", "zvb": "out.zvb", "musicxml": "out.musicxml",
           "midi": "out.mid", "wav": "out.wav", "pdf": "out.pdf", "generate": "gen.mid",
           "render": "chart.png"}


def output_path(home, name):
    return os.path.join(home, "out", OUTPUTS[name])


# name -> (arguments, is it stored?); "{out}" is the command's output file in the home.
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

    def setting(key, value):
        return lambda home: lines(binary, home, ["defaults", "get", key]) == ([value] if value else None)


    table = {
        "add": (["add", "--title", "Injected", "--composer", "Me", "--style", "Pop-Rock",
                 "--key", "C", "--chart", "C F G C"], listed("Injected")),
        "trash": (["trash", "Minor Blues in C"], listed("Minor Blues in C", "--trash")),
        "untrash": (["untrash", "Tango Study"], lambda home: not listed("Tango Study", "--trash")(home)),
        "empty-trash": (["empty-trash"], lambda home: not listed("Tango Study", "--trash")(home)),
        "restore-exercises": (["restore-exercises"], listed("Phrygian Vamp")),
        "playlist create": (["playlist", "create", "Injected"], in_playlists("Injected")),
        "playlist add": (["playlist", "add", "Gig", "Lydian Float"], listed("Lydian Float", "--playlist", "Gig")),
        "playlist remove": (["playlist", "remove", "Gig", "Dorian Vamp"],
                            lambda home: not listed("Dorian Vamp", "--playlist", "Gig")(home)),
        "playlist rename": (["playlist", "rename", "Gig", "Show"], in_playlists("Show")),
        "playlist delete": (["playlist", "delete", "Gig"], lambda home: not in_playlists("Gig")(home)),
        "set-key": (["set-key", "Lydian Float", "Eb"], keyed("Lydian Float")),
        "import": (["import", "{link}"], listed("Imported Tune")),
        "defaults set": (["defaults", "set", "PLAYER_TEMPO", "140"], setting("PLAYER_TEMPO", "140")),
        "defaults remove": (["defaults", "remove", "COUNT_IN_BARS"], setting("COUNT_IN_BARS", None)),
    }
    song = ["Dorian Vamp"]
    band = ["--choruses", "1", "--seed", "7"]
    for name, args in {"link": song, "html": song, "zvb": song, "musicxml": song, "pdf": song,
                       "midi": song + band, "wav": song + band}.items():
        table["export " + name] = (["export", "--format", name, *args, "-o", "{out}"], name)
    table["generate"] = (["generate", "Dorian Vamp", *band, "-o", "{out}"], "generate")
    table["render"] = (["render", "Dorian Vamp", "-o", "{out}"], "render")
    return table


def seed(binary, home):
    for args in (["list"], ["playlist", "create", "Gig"], ["playlist", "add", "Gig", "Dorian Vamp"],
                 ["trash", "Phrygian Vamp"], ["empty-trash"],  # an exercise gone, to restore
                 ["trash", "Tango Study"], ["defaults", "set", "COUNT_IN_BARS", "2"]):
        if zorvi(binary, home, args).returncode != 0:
            sys.exit(f"could not seed the library: zorvi {' '.join(args)}")
    os.makedirs(os.path.join(home, "out"))
    for name in OUTPUTS:
        with open(output_path(home, name), "wb") as old:
            old.write(OLD)
    # A link to a song the library does not hold, for the import.
    other = home + ".other"
    zorvi(binary, other, ["add", "--title", "Imported Tune", "--composer", "Me", "--style",
                          "Pop-Rock", "--key", "F", "--chart", "F Bb C F"])
    link = zorvi(binary, other, ["export", "--format", "link", "Imported Tune"]).stdout.strip()
    shutil.rmtree(other, ignore_errors=True)
    if not link:
        sys.exit("could not make the link to import")
    return link


def expanded(args, home, name, link):
    out = output_path(home, name) if name in OUTPUTS else ""
    return [a.replace("{out}", out).replace("{link}", link) for a in args]


def timeless(data):
    """The bytes without what changes from run to run (a PDF's creation date)."""
    return re.sub(rb"/CreationDate \(D:[0-9Z+'-]*\)", b"/CreationDate ()", data)


def written_check(name, reference):
    """Stored: the output holds the reference bytes. Not stored: the old file, whole, alone."""
    def check(home):
        path = output_path(home, name)
        with open(path, "rb") as f:
            got = f.read()
        if timeless(got) == timeless(reference):
            return True
        strays = [n for n in os.listdir(os.path.dirname(path)) if ".tmp-" in n]
        return None if got == OLD and not strays else "damaged"
    return check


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
    parser.add_argument("--last", type=int, default=0)
    parser.add_argument("--calls", default="", help="only these calls (write,fsync,...)")
    options = parser.parse_args()
    binary = os.path.abspath(options.zorvi)
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("injected_errors: strace cannot trace here; skipped")
        return 77
    base = tempfile.mkdtemp()
    seeded = os.path.join(base, "seed")
    link = seed(binary, seeded)
    table = commands(binary)
    chosen = options.commands.split(",") if options.commands else list(table)
    totals = Counter()
    others = []
    for name in chosen:
        args, stored = table[name]
        output = stored if isinstance(stored, str) else None
        fresh = os.path.join(base, "count")
        shutil.rmtree(fresh, ignore_errors=True)
        shutil.copytree(seeded, fresh, symlinks=True)
        if output:
            clean = zorvi(binary, fresh, expanded(args, fresh, output, link))
            if clean.returncode != 0:
                sys.exit(f"{name} fails without an injected error: {clean.stderr.strip()}")
            with open(output_path(fresh, output), "rb") as f:
                stored = written_check(output, f.read())
            shutil.rmtree(fresh, ignore_errors=True)
            shutil.copytree(seeded, fresh, symlinks=True)
        outcome = Counter()
        for call, n in counts(binary, fresh, expanded(args, fresh, output, link)).items():
            if options.calls and call not in options.calls.split(","):
                continue
            first = max(1, n - options.last + 1) if options.last else 1
            for when in range(first, n + 1):
                home = os.path.join(base, "run")
                shutil.rmtree(home, ignore_errors=True)
                shutil.copytree(seeded, home, symlinks=True)
                result = zorvi(binary, home, expanded(args, home, output, link),
                               ["-e", f"inject={call}:error={options.errno}:when={when}"])
                was_stored = stored(home)
                unconfirmed = "UNCONFIRMED" in result.stderr or "unconfirmed" in result.stderr
                if result.returncode == 0 and was_stored is True:
                    outcome["exit 0, stored" + (", unconfirmed" if unconfirmed else "")] += 1
                elif result.returncode != 0 and not was_stored:
                    outcome["exit 1, nothing stored"] += 1
                else:
                    outcome["other"] += 1
                    state = {True: "stored", None: "not stored", False: "not stored"}.get(
                        was_stored, str(was_stored))
                    others.append(f"{name}: {call} #{when}: exit {result.returncode}, {state}: "
                                  f"{result.stderr.strip().splitlines()[-1:]}")
        totals.update(outcome)
        print(f"{name:18} exit 0 stored {outcome['exit 0, stored'] + outcome['exit 0, stored, unconfirmed']:4}   "
              f"of them unconfirmed {outcome['exit 0, stored, unconfirmed']:3}   "
              f"exit 1 nothing stored {outcome['exit 1, nothing stored']:4}   "
              f"other {outcome['other']:3}", flush=True)
    print(f"{'all':18} exit 0 stored {totals['exit 0, stored'] + totals['exit 0, stored, unconfirmed']:4}   "
          f"of them unconfirmed {totals['exit 0, stored, unconfirmed']:3}   "
          f"exit 1 nothing stored {totals['exit 1, nothing stored']:4}   other {totals['other']:3}")
    for line in others:
        print("  " + line)
    shutil.rmtree(base, ignore_errors=True)
    return 1 if others else 0


if __name__ == "__main__":
    sys.exit(main())
