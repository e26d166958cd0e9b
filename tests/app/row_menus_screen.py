#!/usr/bin/env python3
"""The song lists' row menus in their desktop forms, through the screen.

A right click on a row opens the menu a swipe uncovers (Trash and More on a song; the
delete button on a playlist; Remove in a playlist): its items are found in the
accessibility tree as menu items by name, and a real click on one acts. The More sheet
and the playlist sheet it leads to are popups of their own, found the same way. The
Delete key on the current row does what the menu's first item does, with the Part's
confirmation for a playlist that holds songs. Every effect is read back with `zorvi`.

usage: row_menus_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    failures = []
    cli = sys.argv[2]

    def prepare(home):
        for args in [("create", "Gig"), ("add", "Gig", "Dorian Vamp"), ("add", "Gig", "Five-Four Vamp"),
                     ("create", "Spare")]:
            sh.zorvi(cli, home, "playlist", *args)

    with sh.Screen(sys.argv[1], cli=cli, prepare=prepare) as s:
        s.get_started()

        def lists(*args):
            return s.zorvi("list", *args).splitlines()

        def row_menu(row_name, item, role="table cell"):
            """Right click on a row; the menu's item by role and name; a click on it."""
            s.click(s.wait_showing(role, row_name), button=3)
            found = s.wait_showing("menu item", item)
            menu = found.parent
            if menu.getRoleName() != "popup menu" or not menu.name or menu.name not in row_name:
                failures.append(f"{row_name}'s menu is the {menu.getRoleName()} {menu.name!r}")
            names = [a.name for a in s.find("menu item", under=menu)]
            s.click(found)
            return names

        # The title list: the swipe's two buttons as the row's context menu.
        names = row_menu("Breaks and N.C.", "Trash")
        if names != ["Trash", "More"]:
            failures.append(f"the title row's menu lists {names}, not Trash and More")
        s.wait("the song in the trash", lambda: "Breaks and N.C." in lists("--trash"), 15)
        s.wait_gone("table cell", "Breaks and N.C.")

        # More, then its sheet, then the playlists sheet: each a popup with its items.
        row_menu("Bossa Practice", "More")
        sheet = s.wait_showing("popup menu", "Bossa Practice")
        items = [a.name for a in s.find("menu item", under=sheet) if a.name != "Bossa Practice"]
        if items != ["Add to Playlist", "Share", "Edit", "Duplicate"]:
            failures.append(f"the More sheet lists {items}")
        s.click(s.wait_showing("menu item", "Add to Playlist"))
        s.click(s.wait_showing("menu item", "Gig"))
        s.wait("the song in the playlist", lambda: "Bossa Practice" in lists("--playlist", "Gig"), 15)

        # The Delete key on the current row is Trash.
        s.click(s.wait_showing("table cell", "Cha Cha Practice"))
        s.wait("the song on the song screen", lambda: s.shown_song() == "Cha Cha Practice")
        s.click(s.wait_showing("table cell", "Cha Cha Practice"))
        s.key("Delete")
        s.wait("the Delete key to trash the song", lambda: "Cha Cha Practice" in lists("--trash"), 15)

        # A composer's song list, reached through the sort sheet's items.
        s.click(s.wait_showing("push button", "Sort"))
        s.click(s.wait_showing("menu item", "Composer"))
        s.click(s.wait_showing("table cell", "Zorvi Exercises"))
        row_menu("Descending Blues", "Trash")
        s.wait("the composer's song in the trash", lambda: "Descending Blues" in lists("--trash"), 15)
        s.click(s.wait_showing("push button", "Composers"))
        s.click(s.wait_showing("push button", "Sort"))
        s.click(s.wait_showing("menu item", "Title"))
        s.wait_showing("table cell", "Dorian Vamp")

        # A playlist's song: the playlist screen's Remove.
        s.click(s.wait_showing("page tab", "Playlists"))
        s.click(s.wait_showing("table cell", "Gig"))
        s.wait_showing("push button", "Share")
        names = row_menu("1. Dorian Vamp", "Remove")
        if names != ["Remove"]:
            failures.append(f"the playlist row's menu lists {names}")
        s.wait("the song out of the playlist",
               lambda: "Dorian Vamp" not in lists("--playlist", "Gig"), 15)
        if "Dorian Vamp" in lists("--trash") or "Dorian Vamp" not in lists():
            failures.append("Remove moved the song to the trash")
        s.click(s.wait_showing("push button", "Playlists"))

        # The playlists: a playlist with songs asks first, an empty one goes at once.
        row_menu("Gig", "Delete Playlist")
        s.click(s.wait_showing("menu item", "Delete Playlist Only"))
        s.wait("the playlist to go", lambda: "Gig" not in s.zorvi("playlists"), 15)
        if "Five-Four Vamp" not in lists() or "Five-Four Vamp" in lists("--trash"):
            failures.append("Delete Playlist Only moved the playlist's songs")
        # A click on the section's header takes the keyboard without opening a list.
        spare = s.wait_showing("table cell", "Spare")
        x, y, w, h = s.box(spare)
        s.click((x + w // 2, y - h // 2))
        s.key("Down")
        s.key("Delete")
        s.wait("the Delete key to delete the empty playlist", lambda: "Spare" not in s.zorvi("playlists"), 15)
    return sh.report(failures, "the row menus work from the mouse and the keys")


if __name__ == "__main__":
    sh.run(main)
