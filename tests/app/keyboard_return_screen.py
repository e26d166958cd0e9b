#!/usr/bin/env python3
"""When a menu, sheet or alert closes, the keyboard goes back where the user left it,
through the screen, with a window manager (openbox) or without one.

A song chosen with a click in the Songs list, then a table of menus, sheets and alerts of
the tray, the song screen and the lists, each closed one way; the next real key must
reach the control (or page) it was opened from:

  - the key page's instrument menu (Key button, the corner button), closed by a choice
    (B flat): Right steps the key page's key (the Key button's name changes) and does not
    switch the lists' tab; Escape then closes the page.
  - the song screen's MIDI share sheet (Share, Share Audio, MIDI), closed by Escape:
    Space presses Play (with no sound device the screen says why the band is silent).
  - the song screen's Share menu closed by a click outside (on the chart): Space presses
    Play.
  - the lists' question before a key trashes a song in a playlist (an alert), closed by
    its Cancel: Down moves the list's selection to the next song.

usage: keyboard_return_screen.py ZORVI-PRO ZORVI [wm]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

SONG = "Bossa Practice"
INSTRUMENTS = "Transposition for B\u266d, E\u266d, F and G instruments"
SILENT = "no audio output device"


def spaced(text):
    return " ".join((text or "").split())


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "wm"):
        print(__doc__)
        return 2
    wm = len(sys.argv) == 4

    def prepare(home):
        sh.zorvi(sys.argv[2], home, "playlist", "create", "Gigs")
        sh.zorvi(sys.argv[2], home, "playlist", "add", "Gigs", SONG)

    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], wm=wm, prepare=prepare,
                   env={"PULSE_SERVER": "unix:/nonexistent"}) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait("the song on the song screen", lambda: s.shown_song() == SONG)

        def silent_shown():
            return any(SILENT in (a.name or "") for a in s.find("progress bar"))

        def key_button():
            return s.wait("the Key button", lambda: [
                b for b in s.find("push button") if (b.name or "").startswith("Key.")])[0]

        def case(name, run):
            """One row of the table: a control that never came is its failure too."""
            try:
                run()
            except AssertionError as error:
                failures.append(f"{name}: {error}")

        def space_plays(after):
            s.wait("the last overlay to go", lambda: not silent_shown(), 30)
            s.key("space")
            try:
                s.wait("Space to press Play", silent_shown, 15)
            except AssertionError:
                failures.append(f"after {after}, Space did not press Play")

        def instrument_menu():
            """The key page's instrument menu, closed by a choice."""
            s.click(key_button())
            s.wait_showing("slider", "Key")
            instruments = s.wait_still(s.wait_showing("push button", INSTRUMENTS))
            s.click(instruments)
            choice = s.wait("the B flat item", lambda: [
                b for b in s.find("push button") if spaced(b.name) == "B. flat major"])[0]
            s.settled()  # the items have flown out
            s.click(choice)
            s.wait("the instrument menu to close", lambda: not [
                b for b in s.find("push button") if spaced(b.name) == "B. flat major"])
            s.settled()
            before = key_button().name
            s.key("Right")
            try:
                s.wait("Right to step the key page", lambda: key_button().name != before, 10)
            except AssertionError:
                failures.append("after a choice in the instrument menu, Right did not step the key "
                                "page" + (" (the lists show another tab)"
                                          if not s.find("table cell", SONG) else ""))
            s.key("Escape")
            try:
                s.wait_gone("slider", "Key", 10)
            except AssertionError:
                failures.append("after a choice in the instrument menu, Escape did not close the "
                                "key page")
                s.click(key_button())
                s.wait_gone("slider", "Key")

        case("the instrument menu", instrument_menu)

        def share_sheet():
            """The song screen's MIDI share sheet, closed by Escape."""
            share = s.wait_showing("push button", "Share")
            s.popup(lambda: s.click(share))
            s.popup(lambda: s.click(s.wait_showing("menu item", "Share Audio")))
            s.click(s.wait_showing("menu item", "MIDI"))
            s.wait_still(s.wait_showing("push button", "Save As\u2026", 60))
            s.key("Escape")
            s.wait_gone("push button", "Save As\u2026")
            space_plays("the MIDI share sheet closed by Escape")

        case("the MIDI share sheet", share_sheet)

        def share_menu():
            """The Share menu, closed by a click outside it."""
            share = s.wait_showing("push button", "Share")
            s.popup(lambda: s.click(share))
            s.wait_showing("menu item", "Share Audio")
            chart = s.song_chart()
            x, y, w, h = s.box(chart)
            s.click((x + w // 2, y + h // 2))
            s.wait_gone("menu item", "Share Audio")
            space_plays("the Share menu closed by a click outside")

        case("the Share menu", share_menu)

        def trash_question():
            """The lists' question before Delete trashes a song in a playlist, closed by
            Cancel."""
            row = s.wait_showing("table cell", SONG)
            s.click(row)
            s.key("Delete")
            cancel = s.wait_showing("push button", "Cancel")
            s.click(cancel)
            s.wait_gone("push button", "Move to Trash")
            s.key("Down")
            try:
                s.wait("Down to move the list's selection", lambda: [
                    c for c in s.find("table cell")
                    if c.getState().contains(s.pyatspi.STATE_SELECTED) and c.name != SONG], 10)
            except AssertionError:
                failures.append("after the trash question closed by Cancel, Down did not reach the "
                                "list")

        case("the trash question", trash_question)
    return sh.report(failures, "the keyboard comes back where it was"
                     + (" (a window manager)" if wm else " (no window manager)"))


if __name__ == "__main__":
    sh.run(main)
