#!/usr/bin/env python3
"""A song handed over after a start on another tab shows in the Songs list.

For the More tab and then the Forums tab: the tab is chosen with a real click, the
program quits (Ctrl+Q) and starts again on that tab, and a second start hands it a
one-song link. The song screen shows the song, the tab bar (read over the accessibility
bus) stands on Songs, and the Songs list at its root shows the song's row. A grab of
the screen is kept for each. Skips (77) without Xvfb, the buses or the tools.

usage: import_tab_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
    from program_support import legacy_link  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        for tab in ("More", "Forums"):
            title = f"Handed Over On {tab}"
            tabs = s.wait_showing("page tab list")
            s.click(s.find("page tab", tab, under=tabs)[0])
            s.wait(f"the {tab} tab", lambda: tabs.name == tab, 10)
            s.key("ctrl+q")
            s.restart()
            tabs = s.wait_showing("page tab list")
            s.wait(f"the start on the {tab} tab", lambda: tabs.name == tab, 20)
            s.hand_over(legacy_link([title]))
            try:
                s.wait("the handed-over song on the song screen",
                       lambda: s.shown_song() == title, 60)
            except AssertionError:
                failures.append(f"after a start on {tab}: the song screen shows "
                                f"{s.shown_song()!r}, not {title!r}")
            s.settled().save(os.path.abspath(f"import_tab_screen-{tab.lower()}.png"))
            if tabs.name != "Songs":
                failures.append(f"after a start on {tab}: the {tabs.name!r} tab is chosen, "
                                "not Songs")
            elif not s.find("table cell", title):
                failures.append(f"after a start on {tab}: the Songs list shows no row of "
                                f"{title!r}")
            if title not in s.zorvi("list").splitlines():
                failures.append(f"{title!r} is not in the library")
    return sh.report(failures, "an import shows in the Songs list whatever tab was chosen")


if __name__ == "__main__":
    sh.run(main)
