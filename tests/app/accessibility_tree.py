#!/usr/bin/env python3
"""The window as a screen reader finds it, through the desktop's accessibility bus.

Starts zorvi-pro on a fresh home under a private X server (Xvfb), a private session
bus and the AT-SPI bus, then reads the window's accessibility tree with pyatspi:
the four tabs with their names and roles, the transport, list, edit and share buttons,
the title list's rows; and presses the More tab through its accessibility action, as a
screen reader does, and sees the More screen's rows come on screen. Skips (77) where Xvfb,
the AT-SPI bus or pyatspi is missing.

usage: accessibility_tree.py ZORVI-PRO
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def skip(why):
    print("skip:", why)
    sys.exit(77)


# The checks' tree walk is the harness's own.
find_all = sh.find_all


def role_named(role, name):
    return lambda a: a.getRoleName() == role and a.name == name


def wait_for(what, probe, seconds=30):
    end = time.time() + seconds * sh.TIME_SCALE
    while time.time() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.3)
    raise AssertionError("timed out waiting for " + what)


def check(pyatspi, app):
    failures = []
    frames = find_all(app, role_named("frame", "Zorvi Pro"))
    if not frames:
        failures.append("no frame named Zorvi Pro")
    lists = wait_for("the tab bar", lambda: find_all(app, lambda a: a.getRoleName() == "page tab list"))
    tabs = [a.name for a in find_all(lists[0], lambda a: a.getRoleName() == "page tab")]
    if tabs != ["Songs", "Playlists", "Forums", "More"]:
        failures.append(f"page tabs {tabs}")
    # The song screen's control bar and its navigation bar's buttons.
    for name in ["Play", "Stop", "Sort", "New Song", "Share", "Editor",
                 "Chord Chart Settings", "Help", "Full Screen"]:
        if not find_all(app, role_named("push button", name)):
            failures.append(f"no push button {name!r}")
    # The desktop's keys are named in the descriptions of the controls they stand for.
    for role, name, description in [("push button", "Play", "Play (Space)"),
                                     ("push button", "Help", "Help (F1)"),
                                     ("text", "Search", "Search (Ctrl+F)")]:
        found = [a.description for a in find_all(app, role_named(role, name))]
        if description not in found:
            failures.append(f"the {role} {name!r} describes itself as {found}, not {description!r}")
    if not find_all(app, role_named("table cell", "Breaks and N.C.")):
        failures.append("the title list has no row 'Breaks and N.C.'")

    def showing(name):
        items = find_all(app, role_named("list item", name))
        return any(a.getState().contains(pyatspi.STATE_SHOWING) for a in items)

    more = find_all(lists[0], role_named("page tab", "More"))[0]
    action = more.queryAction()
    action.doAction(0)
    wait_for("the More tab", lambda: lists[0].name == "More")
    wait_for("the More screen's rows", lambda: showing("Restore Exercise Songs"))
    return failures


# The running screen (screen_harness.Screen), for checks that wait on its windows.
screen = None

# A check may set this to prepare the fresh home (the program's environment given, with
# HOME and ZORVI_HOME) before the program starts: settings, files, servers.
prepare = None


def main():
    """Starts the program through the screen harness (its own X server, buses and home)
    and runs `check` on its tree; the exit status (77: skipped)."""
    global screen
    program = sys.argv[1]
    screen = sh.Screen(program, prepare=prepare and (lambda home: prepare(screen.env)))
    try:
        with screen:
            failures = check(screen.pyatspi, screen.app)
    except sh.Skip as why:
        skip(why)
    for failure in failures:
        print("FAIL", failure)
    print("accessibility tree checked" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
