#!/usr/bin/env python3
"""A bar held on the chart shows the diagrams of its own song only, through the screen.

With the guitar strip on, a held bar of the first song shows its diagrams. Then a new
song from the "32 Bars (AABA)" template (a chart of empty bars that the band cannot
play) is saved from the editor, and its first bar is held: no diagram may show (none of
the first song's bar list), and the screen says why the chart cannot be played (the
error overlay, drawn over the chart; its grab is saved as held_bar.png).

usage: held_bar_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402

WHY = "A repeat sign closes a bar without chords."


def main():
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        song = s.wait_showing("filler", "Song")
        s.strip_on("Guitar chords")  # from the tray's chord page

        def diagrams():
            return sorted(a.name for a in s.find("push button", under=song)
                          if a.parent is not None and a.parent.name == "Song")

        first_bar = s.on_chart(s.song_chart(), 60, 50)
        s.press(first_bar)
        before = s.wait("the strip of the held bar", diagrams, 20)
        s.release()

        # Editor ▸ New Song ▸ 32 Bars (AABA), saved (the info screen's Done counts as a
        # change) and closed.
        s.menu(s.wait_showing("push button", "Editor"), ["Down"] * 3 + ["Return"],
               ["Down", "Down", "Return"])
        editor = s.wait_showing("dialog", "Editor")
        s.click(s.wait_showing("push button", "Info"))
        info = s.wait_showing("dialog", "Info")
        s.click(s.find("push button", "Done", under=info)[0])
        s.wait_gone("dialog", "Info")
        s.click(s.wait_enabled(s.find("push button", "Save", under=editor)[0], "Save to come on"))
        s.click(s.find("push button", "Done", under=editor)[0])
        s.wait_gone("dialog", "Editor")
        s.wait("the new song on the song screen", lambda: s.shown_song() == "New Song 1")
        chart = s.song_chart()
        x, y, w, _ = s.box(chart)
        view = (x, y, w, s.box(s.player())[1] - y)  # the chart's part above the control bar
        plain = s.settled(view)
        if diagrams():
            failures.append(f"the new song shows the strip {diagrams()} of the song before")

        def told():
            return s.find("progress bar", lambda n: WHY in n)

        s.press(s.on_chart(chart, 20, 50))
        try:
            s.wait("what the hold brings", lambda: diagrams() or told(), 15)
        except AssertionError:
            pass
        shown, overlay = diagrams(), told()
        held = s.grab(view)
        held.save("held_bar.png")
        drawn = overlay and held.differing(plain) > 5000  # the overlay's box, not a mark
        s.release()
        if shown:
            failures.append(f"the held bar of the new song shows diagrams {shown} "
                            f"(the song before: {before})")
        if not overlay:
            failures.append("holding a bar of a chart the band cannot play says nothing")
        elif not drawn:
            failures.append("the overlay that says why is not drawn over the chart")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
