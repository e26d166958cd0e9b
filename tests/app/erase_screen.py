#!/usr/bin/env python3
"""More ▸ Erase All Content and Settings ▸ Erase, through the screen.

Starts the program on a home whose settings were changed (instrument, reverb, night
mode, a forum login), quits it and changes the count-in (the first start's upgrade step
stores two bars, so a count-in changed before it would prove nothing), starts it again
and checks that every changed value stands. Then opens a song, clicks the More tab and
the Erase row with the pointer and chooses the confirmation's Erase. The program must
still run, the song screen must let the erased song go, the title list must be empty,
and `zorvi --home` must find an empty library and the reset settings, without the
login. Also reads the More screen's Version row as a screen reader does: the version,
two blanks and the build number in parentheses. Skips (77) without Xvfb, the buses or the tools.

usage: erase_screen.py ZORVI-PRO ZORVI
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

CHANGED = {"TRANSPOSITION_PREFERENCE": ("Eb", "C"), "PLAYER_FX": ("-500", "-2000")}
# Changed after the first start, whose upgrade step stores two bars of count-in.
CHANGED_LATER = {"COUNT_IN_BARS": ("4", "2")}


def same(key, stored, value):
    return stored == value if key == "TRANSPOSITION_PREFERENCE" else float(stored) == float(value)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    cli = sys.argv[2]
    failures = []

    def prepare(home):
        for key, (value, _) in CHANGED.items():
            subprocess.run([cli, "--home", home, "defaults", "set", key, value], check=True)
        for key, value in (("NIGHT_MODE", "YES"), ("username", "someone")):
            subprocess.run([cli, "--home", home, "defaults", "set", key, value], check=True)

    with sh.Screen(sys.argv[1], cli=cli, prepare=prepare) as s:
        s.get_started()
        song = "Bossa Practice"
        # The window has the keyboard once it was clicked.
        s.click(s.wait_showing("table cell", song))
        s.wait_showing("label", song)
        s.key("ctrl+q")

        def change_later():
            for key, (value, _) in CHANGED_LATER.items():
                s.zorvi("defaults", "set", key, value)
        s.restart(between=change_later)
        for key, (value, _) in {**CHANGED, **CHANGED_LATER}.items():
            stored = s.zorvi("defaults", "get", key)
            if not same(key, stored, value):
                return sh.report([f"{key} is {stored!r} before the erase, not {value!r}: "
                                  "the erase's reset of it would show nothing"])
        titles = s.zorvi("list").splitlines()
        if song not in titles:
            return sh.report([f"the first start's library has no {song!r}"])
        s.click(s.wait_showing("table cell", song))
        s.wait_showing("label", song)  # the song screen's title

        s.click(s.wait_showing("page tab", "More"))
        version = s.wait_showing("list item", "Version")
        if not re.fullmatch(r"\d+\.\d+\.\d+  \(\w+\)", version.description):
            failures.append(f"the Version row reads {version.description!r}")

        # The confirmation is a menu at the row: its one item, Erase, chosen with keys
        # (Qt's popup menus are not on the bus).
        s.menu(s.wait_showing("list item", "Erase All Content and Settings"), ["Down", "Return"])

        def counted_none():
            count = s.find("list item", "Songs")
            return count and count[0].description == "0"
        s.wait("the More screen to count no song", lambda: not s.alive() or counted_none(), 30)
        if not s.alive():
            return sh.report([f"the program ended after the erase ({s.children[-1].returncode})"])
        s.wait("the song screen to let the erased song go", lambda: not s.find("label", song), 15)

        s.click(s.wait_showing("page tab", "Songs"))
        s.wait_showing("text", "Search")
        s.settled()
        rows = [cell.name for cell in s.find("table cell") if cell.name in titles]
        if rows:
            failures.append("the title list still has rows after the erase: "
                            + ", ".join(rows[:5]))
        listed = s.zorvi("list")
        if listed:
            failures.append(f"zorvi list after the erase: {listed[:200]!r}")
        for key, (_, reset) in {**CHANGED, **CHANGED_LATER}.items():
            stored = s.zorvi("defaults", "get", key)
            if not same(key, stored, reset):
                failures.append(f"{key} is {stored!r} after the erase, not {reset!r}")
        dump = s.zorvi("defaults", "dump", "--json")
        for gone in ("NIGHT_MODE", "username"):
            if f'"{gone}"' in dump:
                failures.append(f"{gone} is still stored after the erase")
        if not s.alive():
            failures.append("the program ended after the erase")
    return sh.report(failures, "the erase leaves a running window on an empty library")


if __name__ == "__main__":
    sh.run(main)
