#!/usr/bin/env python3
"""The library's files through every changing command and every file the program opens.

    tests/cli/guarded_files_test.py ZORVI

1. A rename that fails is a failed commit. Every changing command of the command line
   (found from `zorvi --help` and each command's usage: a command or sub-command that
   is neither in the changing table of tools/library/injected_errors.py nor listed here
   as reading fails the test) runs with the library file, then the settings file, made
   immutable (chattr +i, where it works) and with its rename failing with EIO (strace's
   fault injection): exit 1 with the reason, no count, nothing told as unconfirmed, no
   journal left, and the whole stored state as before.
2. Every file the program opens in its folders, and the files it imports, stands as a
   FIFO, a link to /dev/zero, a folder, a file over the bound and a link another user
   put there (as root, a link given to another uid): each command ends promptly with a
   clear error, and nothing is written over (the planted thing and the other file are
   as they were).
Exit 77 where strace is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "library"))
import injected_errors as table  # noqa: E402

# The commands and sub-commands that change nothing of the library.
READING = {"version", "chords", "codes", "defaults get", "defaults dump", "export", "parse",
           "transpose", "scramble", "unscramble", "height", "list", "show", "playlists",
           "generate", "styles", "render", "icons", "glyphs", "play"}
# The changing table's rows, by the command or sub-command they run.
CHANGING = {name: entry for name, entry in table.commands().items() if not entry[2]}
PROMPT = 20  # seconds: a command that takes longer waits on something


def run(binary, home, args, stdin=None, strace=None):
    command = [binary, "--home", home] + args
    if strace:
        command = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace + command
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=PROMPT,
                              input=stdin if stdin is not None else "")
    except subprocess.TimeoutExpired:
        return None


def commands_of_the_cli(binary):
    """Every command and sub-command the command line lists."""
    listing = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    names = re.findall(r"^  ([a-z-]+)  ", listing, re.M)
    found = set()
    for name in names:
        usage = subprocess.run([binary, "help", name], capture_output=True, text=True).stdout
        first = usage.splitlines()[0] if usage else ""
        forms = [form.split() for form in first.split(f"zorvi {name}", 1)[-1].split(" | ")]
        # Sub-commands: every form begins with a plain word ("create NAME | rename ...").
        if len(forms) > 1 and all(f and re.fullmatch(r"[a-z][a-z-]*", f[0]) for f in forms):
            found.update(f"{name} {form[0]}" for form in forms)
        else:
            found.add(name)
    return found


def check_the_table(binary):
    failures = []
    changing = {" ".join(args[:2]) if args[0] in ("playlist", "defaults") else args[0]
                for args, _, _ in CHANGING.values()}
    for name in sorted(commands_of_the_cli(binary)):
        if name not in changing and name not in READING:
            failures.append(f"{name}: neither a changing command of the table nor a reading one")
    return failures


def chattr_works(folder):
    probe = os.path.join(folder, "immutable-probe")
    open(probe, "w").close()
    works = subprocess.run(["chattr", "+i", probe], capture_output=True).returncode == 0
    if works:
        subprocess.run(["chattr", "-i", probe], capture_output=True)
    os.remove(probe)
    return works


def rename_number(binary, home, args, stdin, target):
    """(syscall, number) of the rename over `target` in a run that fails none."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as trace:
        subprocess.run(["strace", "-f", "-qq", "-o", trace.name, "-e",
                        "trace=rename,renameat,renameat2", binary, "--home", home] + args,
                       capture_output=True, text=True, timeout=60, input=stdin or "")
        counts = {}
        for line in trace.read().splitlines():
            call = re.search(r"\b(rename|renameat|renameat2)\(", line)
            if not call or "resumed>" in line:
                continue
            counts[call.group(1)] = counts.get(call.group(1), 0) + 1
            if re.search(r'"' + re.escape(target) + r'"', line) and ".tmp-" in line:
                return call.group(1), counts[call.group(1)]
    return None


def failed_renames(binary, seeded, link, base):
    """Part 1: each changing command with each file's rename failing."""
    failures, runs = [], 0
    immutable = chattr_works(base)
    for name, entry in CHANGING.items():
        command = table.Command(name, entry, binary, seeded, base, link)
        for file in (table.LIBRARY_FILE, table.SETTINGS_FILE):
            clean = table.fresh_copy(seeded, os.path.join(base, "clean"))
            with open(os.path.join(clean, file), "rb") as f:
                old = f.read()
            zorvi = run(binary, clean, command.arguments(clean), command.stdin)
            with open(os.path.join(clean, file), "rb") as f:
                if zorvi is None or f.read() == old:
                    continue  # the command does not write this file
            faults = ["EIO"] + (["immutable"] if immutable else [])
            for fault in faults:
                home = table.fresh_copy(seeded, tempfile.mkdtemp(dir=base))
                path = os.path.join(home, file)
                case = f"{name}, {file} {fault}"
                strace = None
                if fault == "immutable":
                    subprocess.run(["chattr", "+i", path], check=True)
                else:
                    count = table.fresh_copy(seeded, os.path.join(base, "count"))
                    found = rename_number(binary, count, command.arguments(count), command.stdin,
                                          os.path.join(count, file))
                    if not found:
                        failures.append(f"{case}: no rename over the file was traced")
                        continue
                    strace = ["-e", f"inject={found[0]}:error=EIO:when={found[1]}"]
                result = run(binary, home, command.arguments(home), command.stdin, strace)
                if fault == "immutable":
                    subprocess.run(["chattr", "-i", path], check=True)
                runs += 1
                reason = "Operation not permitted" if fault == "immutable" else "Input/output error"
                journal = os.path.exists(os.path.join(home, table.JOURNAL))
                if result is None:
                    failures.append(f"{case}: did not end")
                elif result.returncode != 1:
                    failures.append(f"{case}: exit {result.returncode}: {result.stderr.strip()}")
                elif reason not in result.stderr or "UNCONFIRMED" in result.stderr:
                    failures.append(f"{case}: told {result.stderr.strip()!r}")
                elif result.stdout.strip() not in ("", "0"):
                    failures.append(f"{case}: printed {result.stdout.strip()!r}")
                elif journal:
                    failures.append(f"{case}: a journal was left")
                elif table.stored_state(home) != command.before:
                    failures.append(f"{case}: stored "
                                    f"{table.differing(table.stored_state(home), command.before)}")
                shutil.rmtree(home, ignore_errors=True)
    return failures, runs


# Part 2: what is planted where, and the commands that meet it.
BOUNDS = {"library": 256 << 20, "settings": 256 << 20, "journal": 1 << 16, "lock": 1 << 16,
          "song file": 32 << 20, "page": 32 << 20}


def plant(kind, path, bound):
    """Puts `kind` at `path` (whatever was there kept aside); False where it cannot be."""
    if os.path.lexists(path):
        os.rename(path, path + ".real")
    if kind == "FIFO":
        os.mkfifo(path)
    elif kind == "link to /dev/zero":
        os.symlink("/dev/zero", path)
    elif kind == "folder":
        os.mkdir(path)
    elif kind == "file over the bound":
        with open(path, "wb") as f:
            f.truncate(bound + 1)
    elif kind == "link another user put there":
        if os.geteuid() != 0:
            return False
        real = path + ".real"
        if not os.path.exists(real):
            open(real, "wb").close()
        os.symlink(real, path)
        os.lchown(path, 4242, 4242)
    return True


def described(path):
    """What stands at a path, to tell it was left as it was."""
    if not os.path.lexists(path):
        return "nothing"
    if os.path.islink(path):
        return "link to " + os.readlink(path)
    if os.path.isdir(path):
        return "folder"
    if not os.path.isfile(path):
        return "special"
    with open(path, "rb") as f:
        return f"file {os.path.getsize(path)} {hash(f.read(1 << 16))}"


def planted_paths(home, link):
    """(what, path in the home, commands that meet it) for every file the program opens."""
    song_file = os.path.join(home, "in", table.SOURCES["file"])
    page = os.path.join(home, "in", table.SOURCES["page"])
    change = ["playlist", "create", "Planted"]
    return [
        ("library", os.path.join(home, table.LIBRARY_FILE), [["list"], change]),
        ("settings", os.path.join(home, table.SETTINGS_FILE), [["list"], change]),
        ("journal", os.path.join(home, table.JOURNAL), [["list"], change]),
        ("lock", os.path.join(home, "Documents", "UserSongs.lock"), [["list"], change]),
        ("inbox", os.path.join(home, "Documents", "Inbox"), [["import", song_file]]),
        ("song file", song_file, [["import", song_file]]),
        ("page", page, [["import", page]]),
    ]


KINDS = ["FIFO", "link to /dev/zero", "folder", "file over the bound",
         "link another user put there"]


def planted_files(binary, seeded, link, base):
    failures, runs = [], 0
    for what, _, commands in planted_paths(seeded, link):
        for kind in KINDS:
            if what == "inbox" and kind in ("folder", "file over the bound"):
                continue  # the inbox is a folder; it holds no bound of its own
            for args in commands:
                home = table.fresh_copy(seeded, tempfile.mkdtemp(dir=base))
                path = dict((w, p) for w, p, _ in planted_paths(home, link))[what]
                args = [a.replace(seeded, home) for a in args]
                before = table.stored_state(home) if what not in ("library", "settings") else None
                if what == "inbox" and kind == "link another user put there":
                    if os.geteuid() != 0:
                        continue
                    os.makedirs(path + ".real")  # where the import would be led
                    os.symlink(path + ".real", path)
                    os.lchown(path, 4242, 4242)
                elif not plant(kind, path, BOUNDS.get(what, 0)):
                    continue
                planted = described(path)
                others = {p: described(p) for w, p, _ in planted_paths(home, link) if p != path}
                case = f"{what} as a {kind}: zorvi {' '.join(args[:2])}"
                result = run(binary, home, args)
                runs += 1
                changes = args[0] != "list"
                if result is None:
                    failures.append(f"{case}: did not end within {PROMPT} s")
                elif changes and result.returncode != 1:
                    failures.append(f"{case}: exit {result.returncode}")
                elif result.returncode != 0 and not result.stderr.strip():
                    failures.append(f"{case}: failed unsaid")
                elif result.returncode == 0 and what != "journal":
                    failures.append(f"{case}: read it as the library's own: "
                                    f"{result.stdout.strip()[:80]!r}")
                if described(path) != planted:
                    failures.append(f"{case}: the {kind} was written over ({described(path)})")
                for other, was in others.items():
                    if described(other) != was and not other.endswith("UserSongs.lock"):
                        failures.append(f"{case}: {other} changed")
                if what == "inbox" and os.path.isdir(path + ".real") and os.listdir(path + ".real"):
                    failures.append(f"{case}: the import wrote through the link")
                if before is not None:
                    if os.path.islink(path) or (os.path.lexists(path) and
                                                not os.path.isdir(path)):
                        os.remove(path)
                    elif os.path.isdir(path):
                        os.rmdir(path)
                    if os.path.lexists(path + ".real"):
                        os.rename(path + ".real", path)
                    if table.stored_state(home) != before:
                        failures.append(f"{case}: the library changed")
                shutil.rmtree(home, ignore_errors=True)
    return failures, runs


def main():
    binary = os.path.abspath(sys.argv[1])
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("guarded_files_test: strace cannot trace here; skipped")
        return 77
    base = tempfile.mkdtemp()
    try:
        seeded = os.path.join(base, "seed")
        link = table.seed(binary, seeded)
        failures = check_the_table(binary)
        renamed, renames = failed_renames(binary, seeded, link, base)
        planted, plants = planted_files(binary, seeded, link, base)
        failures += renamed + planted
        for line in failures:
            print("  " + line)
        print(f"guarded_files_test: {renames} runs with a rename failing, {plants} with a file "
              f"planted, {len(failures)} wrong")
        return 1 if failures else 0
    finally:
        subprocess.run(["chattr", "-R", "-i", base], capture_output=True)
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
