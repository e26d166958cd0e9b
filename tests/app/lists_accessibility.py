#!/usr/bin/env python3
"""The list screens as a screen reader finds them, over the AT-SPI bus.

Starts zorvi-pro on a fresh home under a private X server, like accessibility_tree.py
(whose set-up it uses), dismisses the welcome sheet of a first start, and checks by
name and role: the Songs tab's title list (its bar buttons, search field and rows), the
composer and styles lists the sort sheet brings (its items chosen in the tree by their
action, as a screen reader chooses them); a song row's Trash and More buttons, uncovered
by a drag; the Playlists tab's four automatic lists and its Edit button; a playlist made
through the new-playlist name screen; the playlist screen of that playlist (search, sort,
share, the remove/trash switch) and the trash's screen (Empty Trash, Restore All). Skips
(77) where Xvfb, the AT-SPI bus or pyatspi is missing.

usage: lists_accessibility.py ZORVI-PRO
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402
import settings_accessibility as settings  # noqa: E402

# X key codes.
ESCAPE = 9


def check(pyatspi, app):
    failures = []

    def showing(role, name):
        found = tree.find_all(app, tree.role_named(role, name))
        return [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]

    def expect(role, name, where):
        if not showing(role, name):
            failures.append(f"{where}: no {role} {name!r} on screen")

    def choose(item):
        """Opens the sort sheet with a click and takes its choice `item` through the
        tree: the sheet is a popup menu beside the window, listing Title, Composer and
        Style as menu items."""
        settings.open_row(pyatspi, showing("push button", "Sort")[0])
        menu = tree.wait_for("the sort sheet", lambda: showing("popup menu", "Sort by"), 15)[0]
        items = [a.name for a in tree.find_all(menu, lambda a: a.getRoleName() == "menu item")]
        if items != ["Title", "Composer", "Style"]:
            failures.append(f"the sort sheet lists {items}")
        tree.find_all(menu, tree.role_named("menu item", item))[0].queryAction().doAction(0)

    start = tree.wait_for("the welcome sheet", lambda: showing("push button", "Get Started"))
    settings.press(start[0])
    tree.wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))

    # The title list.
    for role, name in [("push button", "Sort"), ("push button", "New Song"), ("label", "Songs"),
                       ("text", "Search"), ("table cell", "Breaks and N.C.")]:
        expect(role, name, "the title list")

    # The sort sheet: each choice by name, and the list it brings.
    choose("Composer")
    tree.wait_for("the composer list", lambda: showing("label", "Composers"), 15)
    expect("text", "Search", "the composer list")
    expect("table cell", "Zorvi Exercises", "the composer list")
    choose("Style")
    tree.wait_for("the styles list", lambda: showing("label", "Styles"), 15)
    expect("table cell", "Funk", "the styles list")
    choose("Title")
    tree.wait_for("the title list again", lambda: showing("label", "Songs"), 15)

    # A song row: the swipe's buttons are in the tree while its menu is open.
    row = showing("table cell", "Breaks and N.C.")
    if not row:
        failures.append("the title list has no row 'Breaks and N.C.' on screen")
    else:
        # A drag to the left, as with a trackpad or a mouse, uncovers them.
        box = row[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width * 3 // 4, box.y + box.height // 2
        pyatspi.Registry.generateMouseEvent(x, y, "abs")
        time.sleep(0.2)
        pyatspi.Registry.generateMouseEvent(x, y, "b1p")
        for step in range(1, 11):
            time.sleep(0.03)
            pyatspi.Registry.generateMouseEvent(x - step * 16, y, "abs")
        pyatspi.Registry.generateMouseEvent(x - 160, y, "b1r")
        try:
            tree.wait_for("the row's menu", lambda: showing("push button", "Trash"), 15)
            expect("push button", "More", "the row's menu")
        except AssertionError as error:
            failures.append(str(error))
        pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_PRESSRELEASE)
    # The Playlists tab: the library's own lists and the Edit button.
    lists = tree.find_all(app, lambda a: a.getRoleName() == "page tab list")
    tree.find_all(lists[0], tree.role_named("page tab", "Playlists"))[0].queryAction().doAction(0)
    tree.wait_for("the playlists screen", lambda: showing("table cell", "Last Viewed"), 15)
    for name in ["Last Imported", "Last Edited", "Trash"]:
        expect("table cell", name, "the playlists screen")
    edit = showing("push button", "Edit")
    if not edit:
        failures.append("the playlists screen has no push button 'Edit'")
        return failures

    # A playlist made through the new-playlist row and its name screen.
    settings.press(edit[0])
    new = tree.wait_for("the new-playlist row", lambda: showing("table cell", "New Playlist"), 15)
    settings.open_row(pyatspi, new[0])
    field = tree.wait_for("the name screen", lambda: showing("text", "Playlist"), 15)
    field[0].queryEditableText().setTextContents("Gig")
    done = [a for a in showing("push button", "Done")]
    if not done:
        failures.append("the name screen has no push button 'Done'")
        return failures
    settings.press(done[-1])
    tree.wait_for("the playlist's row", lambda: showing("table cell", "Gig"), 15)
    settings.press(tree.wait_for("the Done button", lambda: showing("push button", "Done"), 15)[0])
    tree.wait_for("edit mode to end", lambda: not showing("table cell", "New Playlist"), 15)

    # The playlist screen of a user playlist.
    settings.open_row(pyatspi, showing("table cell", "Gig")[0])
    tree.wait_for("the playlist screen", lambda: showing("push button", "Share"), 15)
    for role, name in [("push button", "Sort"), ("push button", "Edit"), ("text", "Search"),
                       ("push button", "Playlists")]:
        expect(role, name, "the playlist screen")
    # The remove/trash switch is the toolbar of its edit mode.
    settings.press(showing("push button", "Edit")[0])
    tree.wait_for("the playlist's edit mode", lambda: showing("check box", "Remove"), 15)
    for role, name in [("check box", "Remove"), ("check box", "Trash"), ("push button", "Done")]:
        expect(role, name, "the playlist screen in edit mode")
    settings.press(showing("push button", "Done")[0])
    tree.wait_for("edit mode to end", lambda: showing("push button", "Playlists"), 15)
    settings.press(showing("push button", "Playlists")[0])
    tree.wait_for("the playlists screen again", lambda: showing("table cell", "Trash"), 15)

    # The trash's screen.
    settings.open_row(pyatspi, showing("table cell", "Trash")[0])
    tree.wait_for("the trash's screen", lambda: showing("push button", "Empty Trash"), 15)
    expect("push button", "Restore All", "the trash's screen")
    return failures


if __name__ == "__main__":
    tree.check = check
    sys.exit(tree.main())
