#!/usr/bin/env python3
"""A tray control that faded out takes no click and leaves the accessibility tree.

The key page: while the instrument menu is open the key's controls fade out, and a
real click where the plus stood leaves the key as it was (the bar's Key button and the
song as zorvi shows it) and the plus is not on the accessibility tree; once the menu is
closed the plus shows again and a click on it moves the key. The chord page: with the
guitar strip on it shows "Library" and "Chart display"; set to Off they fade out, and
a click where each stood opens nothing (no library, no chart settings, the tray stays)
and neither is on the tree; back on Guitar, Library shows again and a click on it
opens the guitar library.

usage: tray_faded_controls_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

INSTRUMENTS = "Transposition for B\u266d, E\u266d, F and G instruments"
PLUS = "Increase Transposition"


def centre(box):
    x, y, w, h = box
    return (x + w // 2, y + h // 2)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        player = s.player()

        def bar_button(prefix):
            return s.wait(f"the bar's {prefix!r} button",
                          lambda: [b for b in s.find("push button", under=player)
                                   if b.name.startswith(prefix)])[0]

        def dialogs():
            return [d.name for d in s.find("dialog")]

        # The key page.
        title = s.shown_song()
        stored = s.zorvi("show", title)
        key = bar_button("Key. ")
        before = key.name
        s.click(key)
        plus = s.box(s.wait_still(s.wait_showing("push button", PLUS)))
        instruments = s.wait_still(s.wait_showing("push button", INSTRUMENTS))
        s.click(instruments)
        s.wait_still(s.wait_showing("push button", "C. major"))
        try:
            s.wait("the plus to leave the tree", lambda: not s.find("push button", PLUS), 5)
        except AssertionError:
            failures.append("with the instrument menu open, the faded plus is on the tree")
        s.settled()
        s.click(centre(plus))
        s.click(instruments)
        s.wait_still(s.wait_showing("push button", PLUS, 15))
        if bar_button("Key. ").name != before or s.zorvi("show", title) != stored:
            failures.append(f"a click where the faded plus stood moved the key: {before!r} "
                            f"became {bar_button('Key. ').name!r}")
        else:
            s.click(centre(plus))
            try:
                s.wait("the plus, shown again, to move the key",
                       lambda: bar_button("Key. ").name != before, 10)
            except AssertionError as error:
                failures.append(str(error))

        # The chord page.
        s.click(bar_button("Chord diagrams"))
        s.click(s.wait_still(s.wait_showing("check box", "Guitar chords")))
        places = {name: s.box(s.wait_still(s.wait_showing("push button", name)))
                  for name in ("Library", "Chart display")}
        s.click(s.wait_showing("check box", "Off"))
        try:
            s.wait("the strip's buttons to leave the tree",
                   lambda: not any(s.find("push button", name) for name in places), 5)
        except AssertionError:
            failures.append("with the strip off, the accessibility tree still shows "
                            f"{[n for n in places if s.find('push button', n)]}")
        s.settled()
        for name, box in places.items():
            s.click(centre(box))
            s.settled()
            if dialogs() or not s.find("check box", "Guitar chords"):
                failures.append(f"a click where the faded {name} stood acted: the tray is "
                                f"{'there' if s.find('check box', 'Off') else 'gone'}, "
                                f"screens over the song {dialogs()}")
                s.grab(path=os.path.abspath("tray_faded_controls_screen-chords.png"))
                return sh.report(failures)
        s.click(s.wait_showing("check box", "Guitar chords"))
        s.click(s.wait_still(s.wait_showing("push button", "Library")))
        try:
            s.click(s.wait_showing("push button", "Done", 20))
            s.wait("the library to close", lambda: not dialogs(), 15)
        except AssertionError:
            failures.append("Library, shown again, does not open the guitar library")
        if s.find("panel", "Player settings"):
            s.key("Escape")
        s.wait("the tray closed", lambda: not s.find("panel", "Player settings"), 15)
    return sh.report(failures, "faded tray controls are inert and off the tree")


if __name__ == "__main__":
    sh.run(main)
