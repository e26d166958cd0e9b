#!/usr/bin/env python3
"""Links cut short, opened in the running window, through the screen.

A second start hands the running window, in turn, a one-song link that the program
wrote, cut inside its chart; a playlist link cut inside its last record; and an older
playlist link cut inside its second chart. Each ends in the alert a screen reader reads
over the accessibility bus, which says that the link was cut short (a cut playlist
link once read "holds no song"; the others came in with a cut chart and no word). The
OK buttons get real clicks; `zorvi` then finds the library as it was: no song and no
playlist of any cut link. Skips (77) without Xvfb, the buses or the tools.

usage: cut_link_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

CUT = "The link ends inside a song record: it was cut short, so nothing was imported."


def record(title):
    return "=".join([title, "Me", "", "Medium Swing", "C", "", "C7", "", "0", "0"])


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    with sh.Screen(program, cli=cli) as s:
        s.get_started()
        titles_before = s.zorvi("list").splitlines()
        written = s.zorvi("export", "--format", "link", "Sign and Coda").strip()
        chart = written.index("~zvbChar")
        playlist = ("zorvib://" + urllib.parse.quote(record("Cut One") + "===", safe="")
                    + urllib.parse.quote(record("Cut Two"), safe="")[:40])
        older = legacy_link(["Cut Old One", "Cut Old Two"], "Cut Gig")
        cases = [
            ("a one-song link cut inside its chart", written[:chart + 40]),
            ("a playlist link cut inside its last record", playlist),
            ("an older playlist link cut inside its second chart",
             older[:older.rindex("%3D") - 3]),
        ]
        for what, link in cases:
            s.hand_over(link)
            alert = s.wait(what, lambda: s.find("alert", "Opening Songs"), 60)[0]
            message = alert.description
            labels = [label.name for label in s.find("label", under=alert)]
            if message != CUT:
                failures.append(f"{what}: the alert reads {message!r}")
            if message not in labels:
                failures.append(f"{what}: no label reads the alert's message {message!r}")
            if what.startswith("a one-song"):
                s.settled().save(os.path.abspath("cut_link_screen.png"))
            s.click(s.find("push button", "OK", under=alert)[0])
            s.wait_gone("alert", "Opening Songs")
        if not s.alive():
            failures.append("the program ended after the imports")
        titles = s.zorvi("list").splitlines()
        if titles != titles_before:
            failures.append(f"the library changed: {sorted(set(titles) ^ set(titles_before))}")
        if s.zorvi("playlists").strip():
            failures.append(f"a playlist was made: {s.zorvi('playlists')!r}")
    return sh.report(failures, "the window refuses every cut link and says it was cut short")


if __name__ == "__main__":
    sh.run(main)
