#!/usr/bin/env python3
"""The chart editor as a screen reader finds it: the title list's New Song button pressed
through its accessibility action opens the template menu, its Blank item the editor, whose
bar commands, toolbar buttons, fields and keys carry their names and roles, and the
controls with a desktop key name it in their description.

Runs the program under the same private X server and accessibility bus as the window's
check (accessibility_tree.py); skipped where those are missing."""
import sys
import time

import accessibility_tree as tree


def check(pyatspi, app):
    failures = []
    find_all, role_named, wait_for = tree.find_all, tree.role_named, tree.wait_for
    # A first start greets the user over the window first.
    for dialog in find_all(app, lambda a: a.getRoleName() == "dialog"):
        for button in find_all(dialog, role_named("push button", "Get Started")):
            button.queryAction().doAction(0)
    wait_for("the window to take input",
             lambda: not find_all(app, lambda a: a.getRoleName() == "dialog"))
    new_song = wait_for("the New Song button",
                        lambda: find_all(app, role_named("push button", "New Song")))
    # The menu pops up at the button with its first item, Blank, current; a popup menu is
    # not always on the bus, so the key press a user would make chooses it.
    tree.screen.popup(lambda: new_song[0].queryAction().doAction(0), "the template menu")
    blank = find_all(app, lambda a: a.getRoleName() == "menu item" and a.name == "Blank")
    if blank:
        blank[0].queryAction().doAction(0)
    else:
        for key in (0xFF54, 0xFF0D):  # Down, Return
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
            time.sleep(0.3)
    wait_for("the editor", lambda: find_all(app, role_named("text", "Chord")))
    for role, name in [("push button", "Save"), ("push button", "Help"), ("push button", "Done"),
                       ("push button", "Info"), ("push button", "Insert Cell"),
                       ("push button", "Delete Cell"), ("push button", "Chord Qualities"),
                       ("text", "Chord"), ("push button", "C"), ("push button", "Next"),
                       ("push button", "symbols"), ("check box", "Shift"),
                       ("push button", "Undo"), ("push button", "Cursor Left"),
                       ("push button", "Delete")]:
        if not find_all(app, role_named(role, name)):
            failures.append(f"the editor has no {role} {name!r}")
    # The keys drawn as pictures say what they are, on the chord page and the symbols page.
    for name in ["No Chord", "Invisible Root", "Repeat the Bar", "Repeat Two Bars", "Chord Size"]:
        if not find_all(app, role_named("push button", name)):
            failures.append(f"the chord keys have no {name!r}")
    symbols = find_all(app, role_named("push button", "symbols"))
    if symbols:
        symbols[0].queryAction().doAction(0)
        wanted = ["Time Signature 4/4", "Time Signature 12/8", "Rehearsal Mark A", "Intro Mark",
                  "Start Repeat", "End Repeat", "Final Bar Line", "Coda", "Segno", "Fermata",
                  "Ending", "Space Between Rows", "End Mark"]
        try:
            wait_for("the symbol keys",
                     lambda: find_all(app, role_named("push button", "Time Signature 4/4")), 10)
        except AssertionError:  # reported below, key by key
            pass
        for name in wanted:
            if not find_all(app, role_named("push button", name)):
                failures.append(f"the symbol keys have no {name!r}")
    # The desktop's keys are named in the descriptions of the controls they stand for.
    for name, description in [("Save", "Save (Ctrl+S)"), ("Undo", "Undo (Ctrl+Z)")]:
        found = [a.description for a in find_all(app, role_named("push button", name))]
        if found and description not in found:
            failures.append(f"the editor's {name!r} describes itself as {found}, not {description!r}")
    return failures


if __name__ == "__main__":
    tree.check = check
    sys.exit(tree.main())
