#!/usr/bin/env python3
"""The song screen as a screen reader finds it, over the AT-SPI bus.

Starts zorvi-pro on a fresh home under a private X server, like accessibility_tree.py
(whose set-up it uses), dismisses the welcome sheet of a first start, and checks the song
screen: its navigation bar's buttons and the control bar's play and stop as push buttons
by name, and the chart by name. Then it opens the Help, Editor and Share menus through
their buttons' accessibility actions. Each open menu is in the tree beside the window,
a popup menu listing its items as menu items by name, and a screen reader follows it by
the focus events of its items too: the Down key walks each menu, and every item must
come in focus as a menu item of its name. Return on "New Song", "Share Chord Chart" and "Share Audio" opens their sheets,
which must hold their items and still be open a moment later. Skips (77) where Xvfb, the
AT-SPI bus or pyatspi is missing.

usage: song_accessibility.py ZORVI-PRO
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402

DOWN, RETURN, ESCAPE = 0xFF54, 0xFF0D, 0xFF1B

HELP_ITEMS = ["Tutorials", "Help and Support", "Guitar Chord Library", "Piano Chord Library",
              "Ukulele Chord Library", "Chord Scales Library"]
EDIT_ITEMS = ["Edit", "Duplicate", "New Song", "Move to Trash"]
NEW_SONG_ITEMS = ["Blank", "32 Bars (AABA)", "32 Bars (ABAC)", "48 Bars", "96 Bars"]
SHARE_ITEMS = ["Share Chord Chart", "Share Audio", "Add to Playlist", "Find Song"]
CHART_ITEMS = ["Zorvi Pro Format", "PDF", "Forums", "MusicXML"]
AUDIO_ITEMS = ["WAV", "AAC", "MIDI", "Record Yourself…"]


def check(pyatspi, app):
    from gi.repository import GLib
    failures = []
    find_all, role_named, wait_for = tree.find_all, tree.role_named, tree.wait_for
    focused = []  # (role, name) of each thing that came in focus

    def on_focus(event):
        try:
            if event.detail1 == 1:
                focused.append((event.source.getRoleName(), event.source.name))
        except Exception:  # a node that went away
            pass

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    def pump(seconds):
        end = time.time() + seconds
        context = GLib.MainContext.default()
        while time.time() < end:
            while context.iteration(False):
                pass
            time.sleep(0.05)

    def key(sym):
        pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
        pump(0.4)

    def showing(role, name):
        found = find_all(app, role_named(role, name))
        return [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]

    def listed(what, names):
        """The open popup menus list the items by name, in order, in the tree."""
        def items():
            menus = find_all(app, lambda a: a.getRoleName() == "popup menu"
                             and a.getState().contains(pyatspi.STATE_SHOWING))
            for menu in menus:
                found = [a.name for a in find_all(menu, lambda a: a.getRoleName() == "menu item")]
                if [n for n in found if n in names] == names:
                    return found
            return None
        try:
            wait_for(f"the {what} in the tree", items, 10)
        except AssertionError:
            menus = find_all(app, lambda a: a.getRoleName() == "popup menu")
            failures.append(f"the tree lists no {what} with {names} "
                            f"(popup menus: {[m.name for m in menus]})")

    def walk(what, names):
        """Walks the open menu with Down; the menu items that came in focus, in order."""
        listed(what, names)
        seen = []
        for _ in range(len(names) + 2):
            del focused[:]
            key(DOWN)
            items = [n for role, n in focused if role == "menu item"]
            if not items:
                break
            if items[-1] in seen:
                break
            seen.append(items[-1])
        if seen[:len(names)] != names:
            failures.append(f"the {what} walks {seen}, not {names}")
        return seen

    def choose(names, item):
        """From the menu's first item (where a walk wraps back to), Down to `item`, Return."""
        for _ in range(names.index(item)):
            key(DOWN)
        key(RETURN)
        pump(1)

    def still_open(what, names):
        del focused[:]
        key(DOWN)
        if not any(role == "menu item" and n in names for role, n in focused):
            failures.append(f"the {what} closed by itself")
            return False
        key(ESCAPE)
        return True

    def open_menu(button):
        del focused[:]
        button.queryAction().doAction(0)
        pump(1.5)

    # A first start greets the user over the window first.
    start = wait_for("the welcome sheet", lambda: showing("push button", "Get Started"), 60)
    start[0].queryAction().doAction(0)
    wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))
    pump(1)

    for name in ["Full Screen", "Help", "Chord Chart Settings", "Editor", "Share", "Play",
                 "Stop"]:
        if not showing("push button", name):
            failures.append(f"the song screen shows no push button {name!r}")
    if not find_all(app, lambda a: a.name == "Chart"):
        failures.append("the song screen has no chart named 'Chart'")
    buttons = {name: showing("push button", name) for name in ["Help", "Editor", "Share"]}
    if not all(buttons.values()):
        return failures

    open_menu(buttons["Help"][0])
    walk("help sheet", HELP_ITEMS)
    key(ESCAPE)

    open_menu(buttons["Editor"][0])
    if walk("edit sheet", EDIT_ITEMS)[:1] == EDIT_ITEMS[:1]:
        choose(EDIT_ITEMS, "New Song")
        if walk("new song sheet", NEW_SONG_ITEMS):
            still_open("new song sheet", NEW_SONG_ITEMS)
    key(ESCAPE)

    for item, names in [("Share Chord Chart", CHART_ITEMS), ("Share Audio", AUDIO_ITEMS)]:
        open_menu(buttons["Share"][0])
        if walk("share sheet", SHARE_ITEMS)[:1] != SHARE_ITEMS[:1]:
            key(ESCAPE)
            continue
        choose(SHARE_ITEMS, item)
        if walk(f"{item} sheet", names):
            still_open(f"{item} sheet", names)
    return failures


if __name__ == "__main__":
    tree.check = check
    sys.exit(tree.main())
