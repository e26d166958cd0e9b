#!/usr/bin/env python3
"""In a list's edit mode only the edit's own controls and Done act, through the screen.

Both edit modes: the playlists screen's and a playlist's. While one is on, the tab bar
is off (its page tabs not enabled in the accessibility tree, drawn faint) and a real
click on another tab, or Ctrl+F, leaves the list and its Done where they are; a
playlist's toolbar holds the remove/trash switch alone (no Sort, no Share), so a click
where Sort stood opens no sheet. After Done the tabs and the toolbar are back and a
click on a tab goes there. `scale` 2 runs it at 2x; the grabs of the tab bar are kept.

usage: list_edit_mode_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Gig"


def ink(picture):
    """How much of the picture is drawn over the bar's dark ground: the bytes above it."""
    return sum(1 for value in picture.rgb if value > 110)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "playlist", "create", PLAYLIST)
        for title in ["Bossa Practice", "Dorian Vamp"]:
            sh.zorvi(cli, home, "playlist", "add", PLAYLIST, title)

    with sh.Screen(program, cli=cli, prepare=prepare, scale=scale) as s:
        s.get_started()
        enabled = s.pyatspi.STATE_ENABLED

        def tab(name):
            return s.wait_showing("page tab", name)

        def tabs_on():
            return all(t.getState().contains(enabled) for t in s.find("page tab"))

        def tab_bar_box():
            boxes = [s.box(t) for t in s.find("page tab")]
            left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
            right = max(b[0] + b[2] for b in boxes)
            bottom = max(b[1] + b[3] for b in boxes)
            return (left, top, right - left, bottom - top)

        def in_lists(role, name):
            """The controls of the role and name on the lists' side of the window (the
            song screen beside has a Share of its own)."""
            right = tab_bar_box()[0] + tab_bar_box()[2]
            return [n for n in s.find(role, name) if s.box(n)[0] < right]

        def while_editing(what, still_there):
            """The tabs are off and neither a click on Songs nor Ctrl+F leaves the edit."""
            if tabs_on():
                failures.append(f"{what}: the page tabs are enabled")
            faint = s.settled(tab_bar_box())
            faint.save(f"list-edit-mode-tabs-{scale}x.png")
            if ink(faint) > 0.5 * ink(live):
                failures.append(f"{what}: the tab bar is not drawn faint "
                                f"({ink(faint)} bright values, {ink(live)} when on)")
            s.click(tab("Songs"))
            s.key("ctrl+f")
            try:
                s.wait(f"{what} to stay", lambda: s.find(*still_there) and
                       s.find("push button", "Done") and not s.find("push button", "New Song"), 3)
                s.settled()
                if not (s.find(*still_there) and s.find("push button", "Done")):
                    raise AssertionError("the list or its Done went")
            except AssertionError:
                failures.append(f"{what}: a click on the Songs tab or Ctrl+F left the edit "
                                f"(the Songs list shows: {bool(s.find('push button', 'New Song'))})")
                s.click(tab("Playlists"))
            s.click(s.wait_showing("push button", "Done"))
            s.wait_showing("push button", "Edit")
            s.wait("the page tabs on again after Done", tabs_on, 10)

        s.click(tab("Playlists"))
        s.wait_showing("table cell", PLAYLIST)
        live = s.settled(tab_bar_box())

        # The playlists screen's edit mode.
        s.click(s.wait_showing("push button", "Edit"))
        s.wait_showing("table cell", "New Playlist")
        while_editing("the playlists screen in edit mode", ("table cell", "New Playlist"))

        # A playlist's: the toolbar holds the switch alone.
        s.click(s.wait_showing("table cell", PLAYLIST))
        sort = s.wait_showing("push button", "Sort")
        sort_box = s.box(sort)
        s.click(s.wait_showing("push button", "Edit"))
        s.wait_showing("push button", "Done")
        try:
            s.wait("the toolbar's edit form: the switch alone", lambda: in_lists("check box", "Remove")
                   and not in_lists("push button", "Sort") and not in_lists("push button", "Share"),
                   10)
        except AssertionError as error:
            failures.append(f"{error} (Sort: {bool(in_lists('push button', 'Sort'))}, Share: "
                            f"{bool(in_lists('push button', 'Share'))})")
        s.click(sort_box)
        if s.find("popup menu") or s.find("menu item", "Alphabetically"):
            failures.append("a click where Sort stood opened the sort sheet in edit mode")
            s.key("Escape")
        while_editing("a playlist in edit mode", ("table cell", "1. Bossa Practice"))
        try:
            s.wait("Sort and Share back after Done, the switch gone", lambda: in_lists(
                "push button", "Sort") and in_lists("push button", "Share") and not in_lists(
                    "check box", "Remove"), 10)
        except AssertionError as error:
            failures.append(str(error))

        # Done gave the tabs back: a click goes to the Songs tab.
        s.click(tab("Songs"))
        try:
            s.wait("the Songs tab after Done", lambda: s.find("push button", "New Song"), 10)
        except AssertionError as error:
            failures.append(str(error))
    return sh.report(failures, "only an edit's own controls and Done act while it is on")


if __name__ == "__main__":
    sh.run(main)
