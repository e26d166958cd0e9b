#!/usr/bin/env python3
"""The control bar, its settings tray, the chord strips and the chord libraries as a
screen reader finds them, over the AT-SPI bus.

Starts zorvi-pro on a fresh home under a private X server, like accessibility_tree.py
(whose set-up it uses), dismisses the first start's welcome sheet, then checks: the
bar's tool bar with its nine buttons; each tray page opened through its button's
accessibility action, with the names and roles of its controls; a tempo slider step
through the slider's own action reaching the bar's tempo button; the chord page's
kinds chosen through their toggle action; the guitar strip shown for a bar held on the
chart, its diagram a button named for its chord; the guitar library opened from the
tray's chord page, with its picker columns, its carousel of diagrams and Done. Skips (77)
where Xvfb, the AT-SPI bus or pyatspi is missing.

usage: player_accessibility.py ZORVI-PRO
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessibility_tree as tree  # noqa: E402
import settings_accessibility as settings  # noqa: E402

# The tray page of each bar button, and what that page shows: (role, name) pairs.
PAGES = [
    ("Tempo. ", [("push button", "Increase Tempo"), ("push button", "Decrease Tempo"),
                 ("slider", "Tempo"), ("push button", "Count-in")]),
    (" Times", [("push button", "Increase Times"), ("push button", "Decrease Times"),
                ("slider", "Times")]),
    ("Key. ", [("slider", "Key"), ("push button", "Increase Transposition"),
               ("push button", "Decrease Transposition"),
               ("push button", "Transposition for B\u266d, E\u266d, F and G instruments")]),
    ("Mixer", [("slider", "Piano Volume"), ("slider", "Bass Volume"),
               ("slider", "Drums Volume"), ("slider", "Reverb"),
               ("push button", "Default instruments"), ("check box", "Embellish harmonies"),
               ("push button", "Count-in")]),
    ("Practice", [("slider", "Practice Tempo"), ("slider", "Practice Transposition")]),
    ("Chord diagrams", [("check box", "Guitar chords"), ("check box", "Piano chords"),
                        ("check box", "Ukulele"), ("check box", "Chord Scales"),
                        ("check box", "Off")]),
    ("Style. ", [("table cell", "Jazz")]),
]


def check(pyatspi, app):
    failures = []

    def is_showing(acc):
        return acc.getState().contains(pyatspi.STATE_SHOWING)

    def showing(role, name, within=None):
        found = tree.find_all(within or app, tree.role_named(role, name))
        return [a for a in found if is_showing(a)]

    def do(acc, wanted):
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == wanted:
                action.doAction(i)
                return True
        return False

    start = tree.wait_for("the welcome sheet", lambda: showing("push button", "Get Started"))
    settings.press(start[0])
    tree.wait_for("the welcome sheet to close", lambda: not showing("push button", "Get Started"))

    bars = tree.wait_for("the control bar", lambda: showing("tool bar", "Player"))
    bar = bars[0]
    names = [a.name for a in tree.find_all(bar, lambda a: a.getRoleName() == "push button")]
    for pattern in [r"Style\. .+", r"Tempo\. \d+", r"\d+ Times", r"Key\. .+", "Practice", "Stop",
                    "Play", "Mixer", "Chord diagrams"]:
        if not any(re.fullmatch(pattern, n) for n in names):
            failures.append(f"the control bar has no push button {pattern!r} (it has {names})")

    def bar_button(prefix):
        buttons = [a for a in tree.find_all(bar, lambda a: a.getRoleName() == "push button")
                   if (a.name.startswith(prefix) or a.name.endswith(prefix)) and is_showing(a)]
        return buttons[0] if buttons else None

    def tray():
        panes = showing("panel", "Player settings")
        return panes[0] if panes else None

    for prefix, controls in PAGES:
        button = bar_button(prefix)
        if button is None:
            failures.append(f"no bar button for {prefix!r}")
            continue
        settings.press(button)
        first_role, first_name = controls[0]
        try:
            pane = tree.wait_for(f"the {prefix.strip()} page",
                                 lambda: tray() and showing(first_role, first_name, tray()) and tray(),
                                 15)
        except AssertionError as error:
            failures.append(str(error))
            continue
        for role, name in controls:
            if not showing(role, name, pane):
                failures.append(f"the {prefix.strip()} page has no {role} {name!r}")
        if prefix == "Tempo. ":
            before = bar_button("Tempo. ").name
            slider = showing("slider", "Tempo", pane)[0]
            if not do(slider, "Increase"):
                failures.append("the tempo slider has no Increase action")
            else:
                try:
                    tree.wait_for("the bar's tempo to follow the slider",
                                  lambda: bar_button("Tempo. ").name != before, 10)
                except AssertionError as error:
                    failures.append(str(error))
        if prefix == "Style. ":
            # The genre table opens on the song's style, its row marked as the chosen one.
            current = bar_button("Style. ").name.split(" - ", 1)[-1]
            rows = showing("table cell", current, pane)
            if not rows:
                failures.append(f"the style page does not show the song's style {current!r}")
        if prefix == "Mixer":
            unnamed = [a for a in tree.find_all(pane, lambda a: a.getRoleName() == "push button")
                       if is_showing(a) and not a.name]
            if unnamed:
                failures.append(f"the mixer page has {len(unnamed)} push buttons without a name")
            counts = showing("push button", "Count-in", pane)
            settings.press(counts[0])
            try:
                tree.wait_for("the count-in page", lambda: tray() and showing("slider", "Volume", tray()), 10)
            except AssertionError as error:
                failures.append(str(error))
        if prefix == "Chord diagrams":
            for kind, first, second in [("Piano chords", "One hand", "Two hands"),
                                        ("Guitar chords", "Left-handed", "Right-handed")]:
                if not do(showing("check box", kind, pane)[0], "Toggle"):
                    failures.append(f"the {kind} segment has no Toggle action")
                    continue
                try:
                    tree.wait_for(f"the {kind} choice", lambda: showing("check box", first, tray()), 10)
                except AssertionError as error:
                    failures.append(str(error))
                if not showing("check box", second, tray()):
                    failures.append(f"the {kind} choice has no {second!r} segment")
            # With a strip on (off at a first start) the page's buttons show.
            for name in ("Chart display", "Library"):
                if not showing("push button", name, tray()):
                    failures.append(f"the Chord diagrams page with guitar chords has no "
                                    f"push button {name!r}")
            # The guitar strip is on: the library button opens the guitar library.
            settings.press(showing("push button", "Library", tray())[0])
            try:
                dialog = tree.wait_for("the guitar library",
                                       lambda: showing("dialog", "Guitar chords"), 20)[0]
                for role, name in [("list", "Root"), ("list", "Quality"),
                                   ("push button", "Done")]:
                    if not showing(role, name, dialog):
                        failures.append(f"the guitar library has no {role} {name!r}")
                cards = [a for a in tree.find_all(dialog, lambda a: a.getRoleName() == "push button")
                         if is_showing(a) and re.match(r"C\S* ", a.name)]
                if not cards:
                    failures.append("the guitar library shows no diagram of C named as such")
                settings.press(showing("push button", "Done", dialog)[0])
                tree.wait_for("the library to close", lambda: not showing("dialog", "Guitar chords"), 15)
            except AssertionError as error:
                failures.append(str(error))
        # A press of the open page's button closes the tray (the count-in page, opened
        # from the mixer's, first goes back to the mixer's).
        for _ in range(2):
            button = bar_button(prefix)
            if button is None or tray() is None:
                break
            settings.press(button)
            try:
                tree.wait_for("the tray to close", lambda: tray() is None, 5)
            except AssertionError:
                pass
        if tray() is not None:
            failures.append(f"the {prefix.strip()} button does not close the tray")

    # The guitar strip for a bar held on the chart: press and hold its second bar.
    charts = [a for a in tree.find_all(app, tree.role_named("filler", "Chart")) if is_showing(a)]
    if charts:
        box = charts[-1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width * 60 // 320, box.y + box.width * 50 // 320
        pyatspi.Registry.generateMouseEvent(x, y, "abs")
        time.sleep(0.2)
        pyatspi.Registry.generateMouseEvent(x, y, "b1p")
        songs = showing("filler", "Song")

        def diagrams():
            return [a for s in songs for a in tree.find_all(s, lambda a: a.getRoleName() == "push button")
                    if is_showing(a) and a.parent is not None and a.parent.name == "Song"]
        try:
            shown = tree.wait_for("the guitar strip of the held bar", diagrams, 20)
            if not all(re.fullmatch(r"[A-G][#b]?\S*", a.name) for a in shown):
                failures.append(f"the strip's diagrams are not named for their chords: "
                                f"{[a.name for a in shown]}")
        except AssertionError as error:
            failures.append(str(error))
        pyatspi.Registry.generateMouseEvent(x, y, "b1r")
    else:
        failures.append("no chart on screen")

    return failures


if __name__ == "__main__":
    tree.check = check
    sys.exit(tree.main())
