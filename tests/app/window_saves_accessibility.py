#!/usr/bin/env python3
"""The window's quit beside `zorvi`, over the AT-SPI bus.

Starts zorvi-pro on a fresh home under a private X server, like accessibility_tree.py
(whose set-up it uses). While the window runs, `zorvi` trashes songs, makes playlists
and changes a setting; then the user picks another order in the Songs tab's sort sheet
(a setting the window writes at once) and the session ends the program with SIGTERM.
`zorvi` then finds every one of its own changes and the window's sort order: the
window's quit took them in instead of writing its old lists over them. Skips (77) where
Xvfb, the AT-SPI bus or pyatspi is missing.

usage: window_saves_accessibility.py ZORVI-PRO ZORVI
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402
import settings_accessibility as settings  # noqa: E402

ZORVI = sys.argv[2] if len(sys.argv) > 2 else None
RETURN = 36
DOWN = 116
MOVES = 6
environment = {}


def zorvi(*arguments):
    result = subprocess.run([ZORVI, "--home", environment["ZORVI_HOME"], *arguments],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("zorvi %s failed: %s" % (" ".join(arguments), result.stderr))
    return result.stdout


def prepare(env):
    environment.update(env)


def process_id(app):
    """The program's process: the one running on this test's home."""
    try:
        return app.get_process_id()
    except Exception:
        pass
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"ZORVI_HOME=" + environment["ZORVI_HOME"].encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    raise AssertionError("the program's process was not found")


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(")")[-1].split()[0] in ("Z", "X")
    except OSError:
        return True


def check(pyatspi, app):
    failures = []

    def showing(role, name):
        found = tree.find_all(app, tree.role_named(role, name))
        return [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]

    start = tree.wait_for("the welcome sheet", lambda: showing("push button", "Get Started"))
    settings.press(start[0])
    tree.wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))
    tree.wait_for("the title list", lambda: showing("table cell", "Breaks and N.C."))

    # `zorvi` changes the library while the window shows it.
    titles = [t for t in zorvi("list").splitlines() if t != "Breaks and N.C."]
    trashed = titles[:MOVES]
    for title in trashed:
        zorvi("trash", title)
    playlists = {f"From zorvi {n}": titles[MOVES + n] for n in range(MOVES)}
    for name, title in playlists.items():
        zorvi("playlist", "create", name)
        zorvi("playlist", "add", name, title)
    zorvi("defaults", "set", "PLAYER_TEMPO", "96")

    # The user sorts by composer: the sort sheet opened with a click, its second
    # choice taken with the keys (Qt keeps popup menus out of the tree).
    sort = showing("push button", "Sort")[0]
    tree.screen.popup(lambda: settings.open_row(pyatspi, sort), "the sort sheet")
    for _ in range(2):
        pyatspi.Registry.generateKeyboardEvent(DOWN, None, pyatspi.KEY_PRESSRELEASE)
        time.sleep(0.1)
    pyatspi.Registry.generateKeyboardEvent(RETURN, None, pyatspi.KEY_PRESSRELEASE)
    tree.wait_for("the composer list", lambda: showing("label", "Composers"), 15)
    tree.wait_for("the sort order stored",
                  lambda: zorvi("defaults", "get", "PERSISTENCE_SONG_SORTING").strip() == "2", 15)

    # The session ends the program.
    pid = process_id(app)
    os.kill(pid, signal.SIGTERM)
    tree.wait_for("the program to end", lambda: ended(pid), 60)

    in_trash = set(zorvi("list", "--trash").splitlines())
    undone = [t for t in trashed if t not in in_trash]
    if undone:
        failures.append(f"trash moves undone by the quit: {undone}")
    counts = {}
    for line in zorvi("playlists").splitlines():
        name, _, count = line.rpartition("\t")
        counts[name] = int(count)
    lost = [name for name in playlists if counts.get(name) != 1]
    if lost:
        failures.append(f"playlists undone by the quit: {lost} (found {counts})")
    if zorvi("defaults", "get", "PLAYER_TEMPO").strip() != "96":
        failures.append("the setting zorvi changed was undone by the quit")
    if zorvi("defaults", "get", "PERSISTENCE_SONG_SORTING").strip() != "2":
        failures.append("the window's sort order was not kept")
    return failures


if __name__ == "__main__":
    tree.check = check
    tree.prepare = prepare
    sys.exit(tree.main())
