#!/usr/bin/env python3
"""Song lists scroll on screen as their rows do: the title list, a composer's song list
and a playlist, turned by the wheel and (the title list) moved by its section index.

For each list, through the screen: three wheel notches down must draw what a full
repaint of the list draws there (the tab left and shown again), three notches back up
must give back the first picture, and a click on a row after the scroll must open the
song of that row on the song screen. Then a letter of the title list's section index
must draw the rows it jumps to. Skips (77) without Xvfb, the buses or the tools.

usage: list_scroll_screen.py ZORVI-PRO ZORVI
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

PLAYLIST = "Rehearsal"


def fill_playlist(cli):
    """A playlist of the whole library, long enough to scroll."""
    def prepare(home):
        def zorvi(*args):
            return subprocess.run([cli, "--home", home, *args], capture_output=True, text=True,
                                  check=True).stdout
        zorvi("playlist", "create", PLAYLIST)
        for title in zorvi("list").splitlines():
            zorvi("playlist", "add", PLAYLIST, title)
    return prepare


def tab(s, name):
    s.click(s.wait_showing("page tab", name))
    s.wait(f"the {name} tab", lambda: s.find("page tab list")[0].name == name)


def song_title(name):
    """The title of a row's accessible name: a playlist's rows are numbered "3. Title"."""
    number, dot, rest = name.partition(". ")
    return rest if dot and number.isdigit() else name


def song_rows(s, tree, titles):
    """The song rows of the list on screen, top to bottom (section headings left out)."""
    cells = [c for c in s.find("table cell", under=tree) if song_title(c.name) in titles]
    return sorted(cells, key=lambda c: s.box(c)[1])


def check_list(s, failures, where, tree, titles, this_tab, other_tab):
    box = s.box(tree)
    first = [c.name for c in song_rows(s, tree, titles)]
    before = s.settled(box)
    s.wheel(tree, 3)
    s.wait(f"{where}: the rows to move",
           lambda: [c.name for c in song_rows(s, tree, titles)] != first)
    scrolled = s.settled(box)
    # Leaving the tab and coming back repaints the whole list where it stands.
    tab(s, other_tab)
    tab(s, this_tab)
    repainted = s.settled(box)
    if scrolled != repainted:
        failures.append(f"{where}: after three notches down the screen shows other rows than "
                        f"the list holds ({scrolled.differing(repainted)} pixels differ)")
    s.wheel(tree, -3)
    s.wait(f"{where}: the rows to come back",
           lambda: [c.name for c in song_rows(s, tree, titles)] == first)
    back = s.settled(box)
    if back != before:
        failures.append(f"{where}: three notches down and up again do not give back the "
                        f"picture ({back.differing(before)} pixels differ)")
    # A row after a scroll opens its own song.
    s.wheel(tree, 3)
    s.wait(f"{where}: the rows to move again",
           lambda: [c.name for c in song_rows(s, tree, titles)] != first)
    rows = song_rows(s, tree, titles)
    target = rows[len(rows) // 2]
    title = song_title(target.name)
    s.settled(box)
    s.click(target)
    try:
        s.wait(f"{where}: the song screen to show {title!r}",
               lambda: [a for a in s.find("label", title) if s.box(a)[0] >= box[0] + box[2]], 15)
    except AssertionError as error:
        shown = [a.name for a in s.find("label") if s.box(a)[0] >= box[0] + box[2]]
        shot = os.path.abspath(f"list-scroll-{where.split()[-1]}.png")
        s.grab(path=shot)
        failures.append(f"{error} (labels {shown}; the screen: {shot})")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    failures = []
    with sh.Screen(program, cli=cli, prepare=fill_playlist(cli)) as s:
        titles = set(s.zorvi("list").splitlines())
        s.get_started()
        tree = s.wait_showing("table cell", "Breaks and N.C.").parent
        check_list(s, failures, "the title list", tree, titles, "Songs", "Playlists")

        # A letter of the section index jumps there; the screen shows that section.
        s.wheel(tree, -20)
        s.wait_showing("table cell", "Afro Twelve-Eight Vamp")
        box = s.box(tree)
        index = (box[0] + box[2], box[1], 18, box[3])
        s.settled(box)
        s.click((index[0] + 9, index[1] + index[3] // 2))
        s.wait("the index to move the list", lambda: not s.find("table cell", "Bossa Practice"))
        jumped = s.settled(box)
        tab(s, "Playlists")
        tab(s, "Songs")
        if s.settled(box) != jumped:
            failures.append("the title list: after a section index jump the screen shows "
                            "other rows than the list holds")

        # A composer's song list, reached through the sort sheet's Composers choice.
        s.click(s.wait_showing("push button", "Sort"))
        s.key("Down", "Down", "Return")
        s.wait_showing("label", "Composers")
        s.click(s.wait("the exercises' composer", lambda: [
            c for c in s.find("table cell") if "Exercises" in c.name and "Zorvi" in c.name])[0])
        tree = s.wait_showing("table cell", "Breaks and N.C.").parent
        check_list(s, failures, "a composer's song list", tree, titles, "Songs", "Playlists")

        # A playlist on the Playlists tab.
        tab(s, "Playlists")
        s.click(s.wait_showing("table cell", PLAYLIST))
        tree = s.wait_showing("table cell", "3. Breaks and N.C.").parent
        check_list(s, failures, "a playlist", tree, titles, "Playlists", "Songs")
    return sh.report(failures, "lists scroll on screen")


if __name__ == "__main__":
    sh.run(main)
