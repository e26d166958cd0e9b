#!/usr/bin/env python3
"""Runs zorvi-pro as the desktop does, offscreen, on homes of its own, and checks what
`zorvi` then finds in the library:

- a song link, a song file and a page given on the command line are imported;
- a second start hands its arguments to the running one and ends with status 0;
- with ZORVI_EXIT_AFTER_FIRST_LIST=1 a fresh start prints how long it took to draw its
  first list of the built-in library and ends by itself with status 0;
- SIGTERM as soon as the first of three playlist links is in the library file ends the
  program with status 0 and leaves a library that loads, holding that playlist and
  every other one whole or not at all (the in-process test times the signal inside an
  import; here the imports are often all done by the time it arrives).

Usage: check_program.py ZORVI_PRO ZORVI
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_support as support  # noqa: E402

PROGRAM, ZORVI = sys.argv[1], sys.argv[2]
CHART = support.CHART


def fail(message):
    print("check_program: " + message)
    sys.exit(1)


zorvi = support.zorvi_runner(ZORVI, fail)


class Run:
    """zorvi-pro on a home and runtime folder of its own."""

    def __init__(self, root, name):
        self.home = os.path.join(root, name)
        self.runtime = os.path.join(root, name + "-runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ, ZORVI_HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        QT_QPA_PLATFORM="offscreen")
        self.process = None

    def start(self, *arguments):
        return subprocess.Popen([PROGRAM, *arguments], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def library_holds(self, text):
        path = os.path.join(self.home, "Documents", "UserSongs.plist")
        try:
            with open(path, encoding="utf-8") as f:
                return text in f.read()
        except OSError:
            return False

    def wait_for(self, what, done, seconds=60):
        deadline = time.time() + seconds
        while not done():
            if time.time() > deadline:
                fail("timed out waiting for " + what)
            if self.process is not None and self.process.poll() is not None:
                fail("zorvi-pro ended early (%d) waiting for %s" % (self.process.returncode, what))
            time.sleep(0.05)

    def terminate(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("zorvi-pro did not end after SIGTERM")
        if status != 0:
            fail("zorvi-pro ended with %d after SIGTERM" % status)

    def listening(self):
        return any(name.endswith(".socket") for name in os.listdir(self.runtime))


def main():
    with tempfile.TemporaryDirectory() as root:
        source = os.path.join(root, "source")
        zorvi(source, "add", "--title", "Linked Tune", "--composer", "Me", "--style",
              "Medium Swing", "--key", "C", "--chart", CHART)
        zorvi(source, "add", "--title", "Filed Tune", "--composer", "Me", "--style",
              "Bossa Nova", "--key", "F", "--chart", CHART)
        zorvi(source, "add", "--title", "Paged Tune", "--composer", "Me", "--style",
              "Medium Swing", "--key", "G", "--chart", CHART)
        link = zorvi(source, "export", "--format", "link", "Linked Tune").strip()
        song_file = os.path.join(root, "Filed Tune.zvb")
        zorvi(source, "export", "--format", "zvb", "Filed Tune", "-o", song_file)
        page = os.path.join(root, "paged.html")
        zorvi(source, "export", "--format", "html", "Paged Tune", "-o", page)

        # Each form on the command line of a fresh start.
        for name, argument, title in [("link", link, "Linked Tune"),
                                      ("file", song_file, "Filed Tune"),
                                      ("page", "file://" + urllib.parse.quote(page), "Paged Tune")]:
            run = Run(root, name)
            run.process = run.start(argument)
            run.wait_for(title, lambda: run.library_holds(title))
            run.terminate()
            if title not in zorvi(run.home, "list", "--last-imported").splitlines():
                fail("%s: %s is not among the last imported" % (name, title))
            if title not in zorvi(run.home, "list").splitlines():
                fail("%s: %s is not in the main list" % (name, title))

        # A second start hands its file over and ends; the first imports it.
        run = Run(root, "handover")
        run.process = run.start()
        run.wait_for("the socket", run.listening)
        second = run.start(song_file)
        try:
            if second.wait(timeout=60) != 0:
                fail("the second start ended with %d" % second.returncode)
        except subprocess.TimeoutExpired:
            second.kill()
            fail("the second start did not end")
        run.wait_for("the handed-over song", lambda: run.library_holds("Filed Tune"))
        run.terminate()
        if "Filed Tune" not in zorvi(run.home, "list").splitlines():
            fail("the handed-over song is not in the library")

        # The start-up measurement ends the program at its first drawn list.
        run = Run(root, "firstlist")
        run.env["ZORVI_EXIT_AFTER_FIRST_LIST"] = "1"
        try:
            measured = subprocess.run([PROGRAM], env=run.env, capture_output=True, text=True,
                                      timeout=60)
        except subprocess.TimeoutExpired:
            fail("the start-up measurement did not end the program")
        line = re.search(r"^first list drawn: ([0-9.]+) ms after the process started, "
                         r"([0-9.]+) ms after main$", measured.stdout, re.M)
        if measured.returncode != 0 or not line:
            fail("the start-up measurement printed %r and ended with %d"
                 % (measured.stdout, measured.returncode))
        if not float(line.group(2)) <= float(line.group(1)) + 10:  # the start is in 10 ms ticks
            fail("main came before the process started: " + line.group(0))
        if not zorvi(run.home, "list").strip():
            fail("the measured start left no library")

        # SIGTERM once the first link is saved.
        run = Run(root, "sigterm")
        sizes = {"First Set": 300, "Second Set": 900, "Third Set": 300}
        links = [support.legacy_link(["%s %04d" % (name, i) for i in range(size)], name)
                 for name, size in sizes.items()]
        run.process = run.start(*links)
        run.wait_for("the first playlist", lambda: run.library_holds("First Set 0299"))
        run.terminate()
        counts = {}
        for line in zorvi(run.home, "playlists").splitlines():
            name, _, count = line.rpartition("\t")
            counts[name] = int(count)
        if counts.get("First Set") != 300:
            fail("the acknowledged playlist is not whole: %s" % counts)
        for name, size in sizes.items():
            if name in counts and counts[name] != size:
                fail("%s holds %d of %d songs" % (name, counts[name], size))
        print("check_program: after SIGTERM the playlists are %s" % counts)
        titles = set(zorvi(run.home, "list").splitlines())
        for name in counts:
            if name in sizes and not all("%s %04d" % (name, i) in titles for i in range(sizes[name])):
                fail("songs of %s are missing from the main list" % name)
    print("check_program: ok")


if __name__ == "__main__":
    main()
