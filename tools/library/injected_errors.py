#!/usr/bin/env python3
"""Fails each file call of each changing `zorvi` command in turn and tabulates what
the user was told against what was stored.

    tools/library/injected_errors.py ZORVI [--errno EIO,ENOSPC,EROFS,EACCES]
        [--commands add,trash,...] [--calls openat,write,...] [--spread] [--jobs N]

For every command, the file system calls it makes are counted once (strace -c), then
the command runs again once per call and error with that call failing (strace's fault
injection). A fresh copy of one seeded home serves each run, and the runs go in
parallel (--jobs, the processors by default).

What a command changes is judged on the whole stored state, as the next program would
read it: a commit left cut short is completed first, then the library file and the
settings file are parsed and every key compared, and the names of the files beside
them. A run agrees when it exits 0 with the state a run without failures leaves, or
exits non-zero with the state from before it, printing no count on standard output
but 0 (none of a change that was not kept). Anything else is listed with the call that
gave it and the keys that differ.

The commands that write a file (exports, generate, render) write over an old one: stored
means the file holds what a run without failures writes, nothing stored that the old
file is whole and no temporary file is left beside it; the library's state must stay
as it was either way. A stored change whose sync the disk did not confirm exits 0 and
says so on standard error; the table counts those apart ("unconfirmed").

--last N fails only the last N calls of each kind (the media commands load hundreds of
files before they write one), --calls only the calls named. --spread tries each call
number of a call made more than 16 times with one of the errors in turn (the first
error on calls 1, 5, 9, ..., the second on 2, 6, 10, ...), so every call number is
failed once and every error tried across it: a quarter of the runs, for CI.
"""

import argparse
import concurrent.futures
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

SYSCALLS = ["openat", "read", "write", "fsync", "fdatasync", "rename", "renameat",
            "renameat2", "link", "linkat", "unlink", "unlinkat", "mkdir", "mkdirat", "ftruncate",
            "close"]
# The calls through which a command stores anything (and those of its load that decide
# whether it can: the lock file's open, the folders made).
WRITING_CALLS = ["openat", "write", "fsync", "fdatasync", "rename", "renameat", "renameat2",
                 "link", "linkat", "unlink", "unlinkat", "close", "mkdir", "ftruncate"]
ERRNOS = "EIO,ENOSPC,EROFS,EACCES"


def zorvi(binary, home, args, strace=None, stdin=None):
    command = [binary, "--home", home] + args
    if strace:
        command = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace + command
    return subprocess.run(command, capture_output=True, text=True, timeout=60,
                          input=stdin if stdin is not None else "")


def lines(binary, home, args):
    result = zorvi(binary, home, args)
    return result.stdout.splitlines() if result.returncode == 0 else None


OLD = b"old contents\n"
OUTPUTS = {"link": "out.txt", "html": "out.html", "zvb": "out.zvb", "musicxml": "out.musicxml",
           "midi": "out.mid", "wav": "out.wav", "pdf": "out.pdf", "generate": "gen.mid",
           "render": "chart.png"}
# Files to import, made in the seeded home's "in" folder (outside the library's folders).
SOURCES = {"file": "Set Songs.zvb", "page": "Set Songs.html"}


def output_path(home, name):
    return os.path.join(home, "out", OUTPUTS[name])


# name -> (arguments, standard input, output file or None); "{out}" is the command's
# output file in the home, "{link}" a link of songs the library lacks, "{file}" and
# "{page}" a song file and a page of them.
def commands():
    table = {
        "add": ["add", "--title", "Injected", "--composer", "Me", "--style", "Pop-Rock",
                "--key", "C", "--chart", "C F G C"],
        "trash": ["trash", "Minor Blues in C"],
        "untrash": ["untrash", "Tango Study"],
        "empty-trash": ["empty-trash"],
        "restore-exercises": ["restore-exercises"],
        "playlist create": ["playlist", "create", "Injected"],
        "playlist add": ["playlist", "add", "Gig", "Lydian Float"],
        "playlist remove": ["playlist", "remove", "Gig", "Dorian Vamp"],
        "playlist rename": ["playlist", "rename", "Gig", "Show"],
        "playlist delete": ["playlist", "delete", "Gig"],
        "set-key": ["set-key", "Lydian Float", "Eb"],
        "set-key playlist": ["set-key", "Dorian Vamp", "G", "--playlist", "Gig"],
        "import": ["import", "{link}"],
        "import -": ["import", "-"],
        "import file": ["import", "{file}"],
        "import page": ["import", "{page}"],
        "defaults set": ["defaults", "set", "PLAYER_TEMPO", "140"],
        "defaults remove": ["defaults", "remove", "COUNT_IN_BARS"],
    }
    table = {name: (args, "{link}" if name == "import -" else None, None)
             for name, args in table.items()}
    song = ["Dorian Vamp"]
    band = ["--choruses", "1", "--seed", "7"]
    for name, args in {"link": song, "html": song, "zvb": song, "musicxml": song, "pdf": song,
                       "midi": song + band, "wav": song + band}.items():
        table["export " + name] = (["export", "--format", name, *args, "-o", "{out}"], None, name)
    table["generate"] = (["generate", "Dorian Vamp", *band, "-o", "{out}"], None, "generate")
    table["render"] = (["render", "Dorian Vamp", "-o", "{out}"], None, "render")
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
    # Songs the library does not hold, in a playlist: as a link, a song file and a page.
    other = home + ".other"
    for args in (["add", "--title", "Imported Tune", "--composer", "Me", "--style", "Pop-Rock",
                  "--key", "F", "--chart", "F Bb C F"],
                 ["add", "--title", "Imported Waltz", "--composer", "Me", "--style", "Jazz-Waltz",
                  "--key", "G", "--chart", "G C D G"],
                 ["playlist", "create", "Set Songs"],
                 ["playlist", "add", "Set Songs", "Imported Tune"],
                 ["playlist", "add", "Set Songs", "Imported Waltz"]):
        if zorvi(binary, other, args).returncode != 0:
            sys.exit(f"could not make the songs to import: zorvi {' '.join(args)}")
    link = zorvi(binary, other, ["export", "--format", "link", "Imported Tune"]).stdout.strip()
    os.makedirs(os.path.join(home, "in"))
    for source, form in (("file", "zvb"), ("page", "html")):
        made = zorvi(binary, other, ["export", "--format", form, "--playlist", "Set Songs", "-o",
                                     os.path.join(home, "in", SOURCES[source])])
        if made.returncode != 0:
            sys.exit(f"could not make the {source} to import: {made.stderr.strip()}")
    shutil.rmtree(other, ignore_errors=True)
    if not link:
        sys.exit("could not make the link to import")
    return link


def expanded(args, home, output, link):
    out = output_path(home, output) if output else ""
    return [a.replace("{out}", out).replace("{link}", link)
             .replace("{file}", os.path.join(home, "in", SOURCES["file"]))
             .replace("{page}", os.path.join(home, "in", SOURCES["page"])) for a in args]


# The library's files in a home, and the folders they are in.
LIBRARY_FILE = os.path.join("Documents", "UserSongs.plist")
SETTINGS_FILE = os.path.join("Settings", "defaults.plist")
JOURNAL = LIBRARY_FILE + ".commit"


def complete_commit(home):
    """Finishes a commit a run left cut short, as the next program's lock does."""
    journal = os.path.join(home, JOURNAL)
    if not os.path.exists(journal):
        return
    with open(journal, "rb") as f:
        # "TEMPORARY\tTARGET\tPREVIOUS": the new file, the file it replaces, and the
        # second name the replaced file keeps until the commit is done.
        for line in f.read().decode("utf-8", "replace").splitlines():
            temporary, target, *previous = line.split("\t") + [""]
            if temporary and target and os.path.exists(temporary):
                os.replace(temporary, target)
            if previous and previous[0] and os.path.exists(previous[0]):
                os.remove(previous[0])
    os.remove(journal)


def parsed(path):
    try:
        with open(path, "rb") as f:
            return plistlib.load(f)
    except FileNotFoundError:
        return "missing"
    except Exception as error:  # a damaged file is a state of its own
        return f"unreadable ({type(error).__name__})"


def stored_state(home):
    """Everything the next program reads: both files parsed, and what lies beside them."""
    complete_commit(home)
    state = {"library file": parsed(os.path.join(home, LIBRARY_FILE))}
    settings = parsed(os.path.join(home, SETTINGS_FILE))
    if isinstance(settings, dict):
        for key, value in settings.items():
            state["setting " + key] = value
    else:
        state["settings file"] = settings
    for folder in ("Documents", "Settings"):
        try:
            names = os.listdir(os.path.join(home, folder))
        except FileNotFoundError:
            names = []
        # A stray temporary file is removed by the next commit; the lock file, the
        # import's inbox and the empty file of the folder's write check (left where its
        # removal failed) are no part of what is stored.
        state["files in " + folder] = sorted(
            n for n in names if ".tmp-" not in n and not n.startswith(".write-check-")
            and n not in ("UserSongs.lock", "Inbox"))
    return state


def differing(state, other):
    return sorted(k for k in set(state) | set(other) if state.get(k) != other.get(k))


def timeless(data):
    """The bytes without what changes from run to run (a PDF's creation date)."""
    return re.sub(rb"/CreationDate \(D:[0-9Z+'-]*\)", b"/CreationDate ()", data)


def written(home, output, reference):
    """True: the output holds the reference bytes. None: the old file, whole, alone."""
    path = output_path(home, output)
    with open(path, "rb") as f:
        got = f.read()
    if timeless(got) == timeless(reference):
        return True
    strays = [n for n in os.listdir(os.path.dirname(path)) if ".tmp-" in n]
    return None if got == OLD and not strays else "damaged"


def counts(binary, home, args, stdin):
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as out:
        subprocess.run(["strace", "-f", "-qq", "-c", "-o", out.name, "-e", "trace=" + ",".join(SYSCALLS),
                        binary, "--home", home] + args, capture_output=True, timeout=60,
                       input=stdin or "", text=True)
        calls = {}
        for line in out.read().splitlines():
            parts = line.split()
            if len(parts) >= 5 and parts[-1] in SYSCALLS and parts[3].isdigit():
                calls[parts[-1]] = int(parts[3])
        return calls


class Command:
    """One row of the table: its arguments and what a run without failures leaves."""

    def __init__(self, name, entry, binary, seeded, base, link):
        self.name = name
        self.args, stdin, self.output = entry
        self.stdin = link if stdin == "{link}" else stdin
        self.binary, self.seeded, self.link = binary, seeded, link
        self.before = stored_state(fresh_copy(seeded, os.path.join(base, "before")))
        home = fresh_copy(seeded, os.path.join(base, "clean"))
        clean = zorvi(binary, home, self.arguments(home), stdin=self.stdin)
        if clean.returncode != 0:
            sys.exit(f"{name} fails without an injected error: {clean.stderr.strip()}")
        self.after = stored_state(home)
        self.reference = None
        if self.output:
            with open(output_path(home, self.output), "rb") as f:
                self.reference = f.read()
            if self.after != self.before:
                sys.exit(f"{name} changed the library: {differing(self.after, self.before)}")
        elif self.after == self.before:
            sys.exit(f"{name} stores nothing without an injected error")
        home = fresh_copy(seeded, os.path.join(base, "count"))
        self.calls = counts(binary, home, self.arguments(home), self.stdin)

    def arguments(self, home):
        return expanded(self.args, home, self.output, self.link)

    def run(self, home, call, when, error):
        """What one run with the `when`th `call` failing with `error` told and stored."""
        result = zorvi(self.binary, home, self.arguments(home),
                       ["-e", f"inject={call}:error={error}:when={when}"], stdin=self.stdin)
        state = stored_state(home)
        unconfirmed = "UNCONFIRMED" in result.stderr or "unconfirmed" in result.stderr
        told = result.stderr.strip().splitlines()[-1:]
        case = f"{self.name}: {call} #{when} {error}: exit {result.returncode}"
        if self.output:
            stored = written(home, self.output, self.reference)
            if state != self.before:
                return "other", f"{case}, the library changed ({differing(state, self.before)})"
            if result.returncode == 0 and stored is True:
                return "exit 0, stored" + (", unconfirmed" if unconfirmed else ""), None
            if result.returncode != 0 and stored is None:
                return "exit 1, nothing stored", None
            what = {True: "stored", None: "not stored"}.get(stored, str(stored))
            return "other", f"{case}, {what}: {told}"
        if result.returncode == 0 and state == self.after:
            return "exit 0, stored" + (", unconfirmed" if unconfirmed else ""), None
        if result.returncode != 0 and state == self.before:
            if result.stdout.strip() not in ("", "0"):
                return "other", f"{case}, nothing stored, but printed {result.stdout.strip()!r}"
            return "exit 1, nothing stored", None
        if state == self.after:
            what = "stored"
        elif state == self.before:
            what = "nothing stored"
        else:
            what = (f"part stored (against the clean run: {differing(state, self.after)}; "
                    f"against before: {differing(state, self.before)})")
        return "other", f"{case}, {what}: {told}"


def fresh_copy(seeded, home):
    shutil.rmtree(home, ignore_errors=True)
    shutil.copytree(seeded, home, symlinks=True)
    return home


def cases(command, options, errnos):
    """(call, number, errno) for every run of a command."""
    chosen = options.calls.split(",") if options.calls else WRITING_CALLS
    for call, n in command.calls.items():
        if call not in chosen:
            continue
        first = max(1, n - options.last + 1) if options.last else 1
        for when in range(first, n + 1):
            for index, error in enumerate(errnos):
                if options.spread and n > 16 and when % len(errnos) != index % len(errnos):
                    continue
                yield call, when, error


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zorvi")
    parser.add_argument("--errno", default=ERRNOS, help="the errors, comma-separated")
    parser.add_argument("--commands", default="")
    parser.add_argument("--last", type=int, default=0)
    parser.add_argument("--calls", default="", help="only these calls (write,fsync,...)")
    parser.add_argument("--spread", action="store_true",
                        help="each call number of a frequent call with one error in turn")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    options = parser.parse_args()
    binary = os.path.abspath(options.zorvi)
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("injected_errors: strace cannot trace here; skipped")
        return 77
    errnos = options.errno.split(",")
    base = tempfile.mkdtemp()
    seeded = os.path.join(base, "seed")
    link = seed(binary, seeded)
    table = commands()
    chosen = options.commands.split(",") if options.commands else list(table)
    totals = Counter()
    others = []
    runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for name in chosen:
            command = Command(name, table[name], binary, seeded, base, link)

            def one(case, command=command):
                call, when, error = case
                home = fresh_copy(seeded, tempfile.mkdtemp(dir=base))
                try:
                    return command.run(home, call, when, error)
                finally:
                    shutil.rmtree(home, ignore_errors=True)

            outcome = Counter()
            for kind, detail in pool.map(one, list(cases(command, options, errnos))):
                outcome[kind] += 1
                if detail:
                    others.append(detail)
            runs += sum(outcome.values())
            totals.update(outcome)
            print(f"{name:18} exit 0 stored {outcome['exit 0, stored'] + outcome['exit 0, stored, unconfirmed']:4}   "
                  f"of them unconfirmed {outcome['exit 0, stored, unconfirmed']:3}   "
                  f"exit 1 nothing stored {outcome['exit 1, nothing stored']:4}   "
                  f"other {outcome['other']:3}", flush=True)
    print(f"{'all':18} exit 0 stored {totals['exit 0, stored'] + totals['exit 0, stored, unconfirmed']:4}   "
          f"of them unconfirmed {totals['exit 0, stored, unconfirmed']:3}   "
          f"exit 1 nothing stored {totals['exit 1, nothing stored']:4}   other {totals['other']:3}")
    print(f"{runs} runs, errors {','.join(errnos)}" + (", spread" if options.spread else ""))
    for line in others:
        print("  " + line)
    shutil.rmtree(base, ignore_errors=True)
    return 1 if others else 0


if __name__ == "__main__":
    sys.exit(main())
