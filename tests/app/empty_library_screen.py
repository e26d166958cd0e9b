#!/usr/bin/env python3
"""An empty library says what to do: with every song deleted, the title list shows a line
on how to add or restore songs instead of a blank list. The blank song screen's control
bar names its setting buttons for a screen reader by the setting alone ("Style",
"Tempo", "Key", "Times"), not by a name that trails off with no value ("Key. . major").
Skips (77) without Xvfb, the buses or the tools.

usage: empty_library_screen.py ZORVI-PRO ZORVI
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

HINT = "No songs yet."


def emptied(cli):
    def prepare(home):
        def zorvi(*args):
            return subprocess.run([cli, "--home", home, *args], check=True, capture_output=True,
                                  text=True).stdout
        for title in zorvi("list").splitlines():
            zorvi("trash", title)
        zorvi("empty-trash")
    return prepare


def hint_shown(s):
    return [a for a in s.find("label") if (a.name or "").startswith(HINT)]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=emptied(sys.argv[2])) as s:
        s.get_started()
        try:
            hint = s.wait("the empty library's line", lambda: hint_shown(s), 20)[0]
            x, y, w, h = s.box(hint)
            if w <= 0 or h <= 0:
                failures.append("the empty library's line has no room on the screen")
        except AssertionError:
            failures.append("an empty library shows a blank list, no line on what to do")
        names = [b.name for b in s.find("push button", under=s.player())]
        for setting in ("Style", "Tempo", "Key", "Times"):
            if setting not in names:
                failures.append(f"the blank screen's control bar has no {setting!r} among {names}")
        trailing = [n for n in names if n.endswith(". ") or ". ." in n or n.startswith(" ")]
        if trailing:
            failures.append(f"the blank screen's control bar speaks {trailing}")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
