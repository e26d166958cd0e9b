#!/usr/bin/env python3
"""The editor's chart header after the song info screen's Done, through the screen.

Editor > Edit opens the shown song in the chart editor; Info, a new title typed into
its title field, and Done: the chart's header in the editor shows the new title (its
picture changes), and still does after Save.

usage: editor_header_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        s.wait_showing("label", "Afro Twelve-Eight Vamp")
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        editor = s.wait_showing("dialog", "Editor")
        chart = s.wait("the editor's chart", lambda: s.find("filler", "Chart", under=editor))[0]

        def header():
            # The title's and the style's lines, above the cells (and the blinking cursor).
            return s.settled(s.on_chart(chart, 0, 0, 320, 22))

        before = header()
        s.click(s.find("push button", "Info", under=editor)[0])
        info = s.wait_showing("dialog", "Info")
        title = s.wait("the title field", lambda: s.find("text", under=info))[0]
        s.click(title)
        s.key("ctrl+a", "BackSpace")
        s.type("Afro Vamp Renamed")
        s.click(s.find("push button", "Done", under=info)[0])
        s.wait_gone("dialog", "Info")
        if header() == before:
            failures.append("after Done the editor's chart header still shows the old title")
        s.click(s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on"))
        if header() == before:
            failures.append("after Save the editor's chart header still shows the old title")
        try:
            s.wait("the saved title", lambda: "Afro Vamp Renamed" in s.zorvi("list"), 15)
        except AssertionError:
            failures.append("the saved song does not carry the new title")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
