#!/usr/bin/env python3
"""Every changing command on a library that cannot be written exits 1, prints no count
and leaves the whole stored state as it was.

    tests/cli/unwritable_library_test.py ZORVI

The kinds of library that cannot be written:
  - a medium mounted read-only (a tmpfs remounted read-only in a private mount
    namespace; left out where there is none);
  - the lock file's open at the load refused once with EROFS, EACCES or ENOSPC (strace's
    fault injection), the library's folder being writable again for the save;
  - library folders that refuse new files (chmod 0555) while the lock file still
    opens for writing: as a user other than root ("nobody" when the test runs as root,
    who passes any mode; where there is no such user, the creation of the new file is
    refused with an injected EACCES instead).
The stored state is compared as tools/library/injected_errors.py compares it: both
files parsed, every key, and the files beside them. Exit 77 where strace is missing.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "library"))
import injected_errors as table  # noqa: E402

# The changing commands of the command line (the exports write outside the library).
COMMANDS = [name for name, (_, _, output) in table.commands().items() if not output]


def run(binary, home, args, stdin=None, user=None, strace=None):
    command = [binary, "--home", home] + args
    if strace:
        command = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace + command
    if user:
        command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                   "--clear-groups", "--inh-caps=-all", "--"] + command
    return subprocess.run(command, capture_output=True, text=True, timeout=60,
                          input=stdin if stdin is not None else "")


def openat_number(binary, home, args, stdin, wanted):
    """The number of the first openat whose line `wanted` accepts, in a run that fails none."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as trace:
        subprocess.run(["strace", "-f", "-qq", "-o", trace.name, "-e", "trace=openat",
                        binary, "--home", home] + args, capture_output=True, text=True,
                       timeout=60, input=stdin or "")
        number = 0
        for line in trace.read().splitlines():
            if "openat(" not in line or "resumed>" in line:
                continue
            number += 1
            if wanted(line):
                return number
    return None


def is_lock_open(line):
    return "UserSongs.lock" in line and "O_RDWR" in line


def is_new_file(line):
    return ("/Documents/" in line or "/Settings/" in line) and "O_EXCL" in line


class Library:
    def __init__(self, binary, base):
        self.binary = binary
        self.base = base
        self.seeded = os.path.join(base, "seed")
        self.link = table.seed(binary, self.seeded)
        self.commands = {name: table.commands()[name] for name in COMMANDS}

    def arguments(self, name, home):
        args, stdin, _ = self.commands[name]
        return (table.expanded(args, home, None, self.link),
                self.link if stdin == "{link}" else stdin)

    def home(self, name):
        return table.fresh_copy(self.seeded, os.path.join(self.base, name))


def check(failures, kind, name, result, before, after, settings_writable=False):
    """Exit 1, no count, the state before; a settings command whose own folder can be
    written (only the lock's open failed) may store its setting instead, and say so."""
    case = f"{kind}: {name}: exit {result.returncode}"
    told = result.stderr.strip().splitlines()[-1:]
    if settings_writable and name.startswith("defaults ") and result.returncode == 0:
        if after == before:
            failures.append(f"{case}, reported success and stored nothing")
        return
    if result.returncode == 0:
        failures.append(f"{case}, reported success ({told})")
    if result.stdout.strip() not in ("", "0"):
        failures.append(f"{case}, printed {result.stdout.strip()!r}")
    if after != before:
        failures.append(f"{case}, stored {table.differing(after, before)}")


def injected_lock_open(library, failures):
    for error in ("EROFS", "EACCES", "ENOSPC"):
        for name in COMMANDS:
            home = library.home("count")
            args, stdin = library.arguments(name, home)
            when = openat_number(library.binary, home, args, stdin, is_lock_open)
            if when is None:
                failures.append(f"{name}: no open of the lock file")
                continue
            home = library.home("run")
            args, stdin = library.arguments(name, home)
            before = table.stored_state(library.home("before"))
            result = run(library.binary, home, args, stdin,
                         strace=["-e", f"inject=openat:error={error}:when={when}"])
            check(failures, f"lock's open {error}", name, result, before,
                  table.stored_state(home), settings_writable=True)


def other_user():
    if os.geteuid() != 0:
        return pwd.getpwuid(os.geteuid())
    if not shutil.which("setpriv"):
        return None
    try:
        return pwd.getpwnam("nobody")
    except KeyError:
        return None


def folder_refusing_new_files(library, failures):
    user = other_user()
    for name in COMMANDS:
        home = library.home("run")
        args, stdin = library.arguments(name, home)
        before = table.stored_state(library.home("before"))
        folders = [os.path.join(home, "Documents"), os.path.join(home, "Settings")]
        if user:
            for root, inner, files in os.walk(home):
                for entry in [root] + [os.path.join(root, f) for f in inner + files]:
                    os.lchown(entry, user.pw_uid, user.pw_gid)
            for folder in folders:
                os.chmod(folder, 0o555)
            result = run(library.binary, home, args, stdin, user=user)
            kind = f"chmod 0555 as {user.pw_name}"
        else:
            count = library.home("count")
            when = openat_number(library.binary, count, library.arguments(name, count)[0],
                                 stdin, is_new_file)
            if when is None:
                failures.append(f"{name}: makes no new file in the documents folder")
                continue
            result = run(library.binary, home, args, stdin,
                         strace=["-e", f"inject=openat:error=EACCES:when={when}"])
            kind = "new files refused (injected EACCES)"
        for folder in folders:
            os.chmod(folder, 0o755)
        check(failures, kind, name, result, before, table.stored_state(home))


def read_only_medium(binary, failures):
    """In a private mount namespace: the seeded library on a tmpfs remounted read-only."""
    if os.environ.get("ZORVI_IN_NAMESPACE") != "1":
        if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode != 0:
            print("unwritable_library_test: no private mount namespace; the read-only "
                  "medium is the injected EROFS on the lock's open alone")
            return
        result = subprocess.run(["unshare", "-rm", sys.executable, os.path.abspath(__file__),
                                 binary], env=dict(os.environ, ZORVI_IN_NAMESPACE="1"),
                                capture_output=True, text=True, timeout=600)
        sys.stdout.write(result.stdout)
        if result.returncode != 0:
            failures.append(f"read-only medium: {result.stderr.strip()}")
        return
    media = tempfile.mkdtemp()
    subprocess.run(["mount", "-t", "tmpfs", "none", media], check=True)
    library = Library(binary, media)
    for name in COMMANDS:
        home = library.home("run")
        args, stdin = library.arguments(name, home)
        before = table.stored_state(home)
        subprocess.run(["mount", "-o", "remount,ro", media], check=True)
        result = run(binary, home, args, stdin)
        subprocess.run(["mount", "-o", "remount,rw", media], check=True)
        check(failures, "read-only medium", name, result, before, table.stored_state(home))


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    if os.environ.get("ZORVI_IN_NAMESPACE") == "1":
        read_only_medium(binary, failures)
        for line in failures:
            print("  " + line)
        return 1 if failures else 0
    if not shutil.which("strace") or subprocess.run(
            ["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True).returncode != 0:
        print("unwritable_library_test: strace cannot trace here; skipped")
        return 77
    base = tempfile.mkdtemp()
    os.chmod(base, 0o755)  # another user reaches the homes in it
    try:
        library = Library(binary, base)
        read_only_medium(binary, failures)
        injected_lock_open(library, failures)
        folder_refusing_new_files(library, failures)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print(f"unwritable_library_test: {len(COMMANDS)} commands, {len(failures)} failures")
    for line in failures:
        print("  " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
