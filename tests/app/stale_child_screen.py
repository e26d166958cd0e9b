#!/usr/bin/env python3
"""A screen reader's stale child index never ends the program, through the screen.

A screen reader reads a node's child count, then asks for the children one by one; a
node may lose a child in between (a chart's scroll bar hides when a shorter song opens
from a playlist row). The program is started with a playlist, songs are opened from the
playlist's rows with the pointer while the tree is read, and then every node of the
window is asked for the child just past its last and a few beyond: each must answer no
child, and the program must still run. Skips (77) without Xvfb, the buses or the tools.

usage: stale_child_screen.py ZORVI-PRO ZORVI
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Rehearsal"


def with_playlist(cli):
    def prepare(home):
        def zorvi(*args):
            return subprocess.run([cli, "--home", home, *args], capture_output=True, text=True,
                                  check=True).stdout
        zorvi("playlist", "create", PLAYLIST)
        for title in zorvi("list").splitlines():
            zorvi("playlist", "add", PLAYLIST, title)
    return prepare


def past_the_end(s, failures, where):
    """Asks every node of the window for children past its last."""
    for node in sh.find_all(s.app, lambda a: True):
        try:
            count, role, name = node.childCount, node.getRoleName(), node.name
        except Exception:  # noqa: BLE001  (a node that went away while it was read)
            continue
        for beyond in (0, 1, 5):
            try:
                child = node.getChildAtIndex(count + beyond)
            except Exception:  # noqa: BLE001  (an error reply is an answer too)
                child = None
            if not s.alive():
                failures.append(f"{where}: the program ended when a {role} {name!r} with "
                                f"{count} children was asked for child {count + beyond}")
                return
            if child is not None:
                failures.append(f"{where}: a {role} {name!r} with {count} children "
                                f"answers a child at {count + beyond}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    with sh.Screen(program, cli=cli, prepare=with_playlist(cli)) as s:
        s.get_started()
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", PLAYLIST))
        tree = s.wait_showing("table cell", "3. Breaks and N.C.").parent
        rows = [c.name for c in s.find("table cell", under=tree) if c.name[:1].isdigit()]
        # Songs of different lengths, each opened while the tree is read.
        for row in rows[:6]:
            title = row.partition(". ")[2]
            s.click(s.wait_showing("table cell", row))
            s.wait(f"the song screen to show {title!r}", lambda: s.find("label", title), 20)
            sh.find_all(s.app, lambda a: a.getRoleName() == "filler")
        past_the_end(s, failures, "a playlist's song")
        if s.alive():
            s.click(s.wait_showing("page tab", "More"))
            s.wait_showing("list item", "Restore Exercise Songs")
            past_the_end(s, failures, "the More screen")
    return sh.report(failures, "stale child indexes answer no child")


if __name__ == "__main__":
    sh.run(main)
