#!/usr/bin/env python3
"""Runs zorvi-pro offscreen on a home that lives on a small disk of its own (a tmpfs),
fills that disk, hands the running window a playlist link of two songs (its save
fails), frees the disk and ends the program with SIGTERM, as a session does: the quit
saves everything, and `zorvi` then finds the two songs and their playlist. Skips (77)
where a tmpfs cannot be mounted.

Usage: full_disk_program.py ZORVI_PRO ZORVI
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_support as support  # noqa: E402

PROGRAM, ZORVI = sys.argv[1], sys.argv[2]
TITLES = ["Full Disk One", "Full Disk Two"]


def fail(message):
    print("full_disk_program: " + message)
    sys.exit(1)


zorvi = support.zorvi_runner(ZORVI, fail)


def wait_for(what, done, process, seconds=90):
    deadline = time.time() + seconds
    while not done():
        if time.time() > deadline:
            fail("timed out waiting for " + what)
        if process.poll() is not None:
            fail("zorvi-pro ended early (%d) waiting for %s" % (process.returncode, what))
        time.sleep(0.05)


def main():
    with tempfile.TemporaryDirectory() as root, support.small_disk(root) as disk:
        return run(root, disk) if disk else 77


def run(root, disk):
    home = os.path.join(disk, "home")
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, ZORVI_HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
    log_path = os.path.join(root, "zorvi-pro.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=log)

        def logged(text):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                return text in f.read()

        def terminate():
            process.send_signal(signal.SIGTERM)
            try:
                status = process.wait(timeout=90)
            except subprocess.TimeoutExpired:
                process.kill()
                fail("zorvi-pro did not end after SIGTERM")
            if status != 0:
                fail("zorvi-pro ended with %d after SIGTERM" % status)

        try:
            wait_for("the window", lambda: any(n.endswith(".socket") for n in os.listdir(runtime)),
                     process)
            library = os.path.join(home, "Documents", "UserSongs.plist")
            wait_for("the first library", lambda: os.path.exists(library), process)
            support.fill(disk)
            # A second start hands the link over and ends; the window imports it.
            link = support.legacy_link(TITLES, "Full Disk Gig")
            second = subprocess.run([PROGRAM, link], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=90)
            if second.returncode != 0:
                fail("the second start ended with %d" % second.returncode)
            wait_for("the failed save", lambda: logged("The library could not be saved"), process)
            support.free(disk)
        finally:
            if process.poll() is None:
                terminate()
    titles = zorvi(home, "list").splitlines()
    for title in TITLES:
        if title not in titles:
            fail("%s is not in the library after the quit" % title)
    counts = {}
    for line in zorvi(home, "playlists").splitlines():
        name, _, count = line.rpartition("\t")
        counts[name] = int(count)
    if counts.get("Full Disk Gig") != len(TITLES):
        fail("the imported playlist holds %s songs, not %d" % (counts.get("Full Disk Gig"),
                                                               len(TITLES)))
    print("full_disk_program: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
