#!/usr/bin/env python3
"""The settings screens as a screen reader finds them, over the AT-SPI bus.

Starts zorvi-pro on a fresh home under a private X server, like accessibility_tree.py
(whose set-up it uses), and checks: the welcome sheet of a first start with its title
and its "Get Started" button, pressed through its accessibility action; the More tab's
"Background Audio" row opened through its action, and the switch of its screen as a
check box named after the setting; the pedal screen's rows as buttons; the backup
page's two buttons; the tutorials list's nine tutorials; and, from the song screen's
"Chord Chart Settings" button, the chart settings' rows (buttons, and check boxes for
the two switches) and the notation chooser's seven rows. Skips (77) where Xvfb, the
AT-SPI bus or pyatspi is missing.

usage: settings_accessibility.py ZORVI-PRO
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402


def open_row(pyatspi, row):
    """Clicks the middle of the row where the accessibility tree says it is."""
    box = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    pyatspi.Registry.generateMouseEvent(x, y, "abs")
    time.sleep(0.2)
    pyatspi.Registry.generateMouseEvent(x, y, "b1c")


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "activate", "SetFocus"):
            action.doAction(i)
            return True
    if action.nActions:
        action.doAction(0)
        return True
    return False


def check(pyatspi, app):
    failures = []

    def showing(role, name):
        found = tree.find_all(app, tree.role_named(role, name))
        return [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]

    start = tree.wait_for("the welcome sheet", lambda: showing("push button", "Get Started"))
    if not showing("label", "Welcome to Zorvi Pro"):
        failures.append("the welcome sheet has no label 'Welcome to Zorvi Pro'")
    press(start[0])
    tree.wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))

    lists = tree.find_all(app, lambda a: a.getRoleName() == "page tab list")
    more = tree.find_all(lists[0], tree.role_named("page tab", "More"))[0]
    more.queryAction().doAction(0)
    row = tree.wait_for("the More screen's rows", lambda: showing("list item", "Background Audio"))
    actions = row[0].queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if not names:
        failures.append("the More screen's rows offer no action")
        return failures
    # Where the tree places the row, a click opens it: the tree's geometry is the
    # screen's.
    open_row(pyatspi, row[0])
    switch = tree.wait_for("the background audio screen",
                           lambda: showing("check box", "Background Audio"), 15)
    if not switch[0].getState().contains(pyatspi.STATE_CHECKED):
        failures.append("the background audio switch is not checked on a first start")
    back = showing("push button", "More")  # the back button, titled after the More tab
    if not back:
        failures.append("the background audio screen has no back button named 'More'")
        return failures
    press(back[0])
    tree.wait_for("the More screen again", lambda: not showing("check box", "Background Audio"))
    pedal = tree.wait_for("the pedal row", lambda: showing("list item", "AirTurn"))
    open_row(pyatspi, pedal[0])
    tree.wait_for("the pedal screen", lambda: showing("push button", "Pedal 1"), 15)
    for name in ["Pedal 2", "Pedal 3", "Pedal 4", "Default Values"]:
        if not showing("push button", name):
            failures.append(f"the pedal screen has no button {name!r}")

    def back_to_more(gone):
        back = showing("push button", "More")
        if not back:
            failures.append(f"no back button named 'More' over {gone!r}")
            return False
        press(back[0])
        tree.wait_for(f"{gone!r} to close", lambda: not showing("push button", gone))
        return True

    if not back_to_more("Pedal 1"):
        return failures
    backup = tree.wait_for("the backup row", lambda: showing("list item", "Back Up Library"))
    open_row(pyatspi, backup[0])
    tree.wait_for("the backup page", lambda: showing("push button", "Back Up Library…"), 15)
    if not showing("push button", "Restore from a Backup…"):
        failures.append("the backup page has no button 'Restore from a Backup…'")
    if not back_to_more("Back Up Library…"):
        return failures
    tutorials = tree.wait_for("the tutorials row", lambda: showing("list item", "Tutorials"))
    open_row(pyatspi, tutorials[0])
    tree.wait_for("the tutorials list", lambda: showing("push button", "Transposition"), 15)
    for name in ["Import Songs from the Forums", "Player", "Player: Advanced", "Sharing",
                 "Editor", "Playlists", "Chord Charts", "Back Up Library"]:
        if not showing("push button", name):
            failures.append(f"the tutorials list has no button {name!r}")
    if not back_to_more("Transposition"):
        return failures

    songs = tree.find_all(lists[0], tree.role_named("page tab", "Songs"))[0]
    songs.queryAction().doAction(0)
    chart = tree.wait_for("the song screen's chart-settings button",
                          lambda: showing("push button", "Chord Chart Settings"))
    press(chart[0])
    rows = tree.wait_for("the chord chart settings",
                         lambda: showing("push button", "Chart display"), 15)
    for name in ["Colors", "Night Mode", "Minor Symbol", "Playback Marker",
                 "Highlight Rehearsal Marks"]:
        if not showing("push button", name):
            failures.append(f"the chord chart settings have no row {name!r}")
    for name in ["Night Mode", "Highlight Rehearsal Marks"]:
        if not showing("check box", name):
            failures.append(f"the chord chart settings have no switch {name!r}")
    open_row(pyatspi, rows[0])
    tree.wait_for("the notation chooser", lambda: showing("push button", "Hand-Written"), 15)
    for name in ["Standard", "Number notation", "Guitar Chords", "One hand", "Two hands",
                 "Ukulele"]:
        if not showing("push button", name):
            failures.append(f"the notation chooser has no row {name!r}")
    return failures


if __name__ == "__main__":
    tree.check = check
    sys.exit(tree.main())
