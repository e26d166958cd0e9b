#!/usr/bin/env python3
"""The paging keys turn the chord detail layer's page, not the song, through the screen.

With the guitar strip on, a held bar shows its diagrams; a click on the first opens the
detail layer over the chart. Right must turn the layer's row to its next diagram (the
screen over the layer changes) and leave the song as it was; Left turns it back (the
first picture again). Skips (77) without Xvfb, the buses or the tools.

usage: detail_layer_keys_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2]) as s:
        s.get_started()
        song = s.wait_showing("filler", "Song")
        title = s.shown_song()
        s.strip_on("Guitar chords")

        def diagrams():
            return [a for a in s.find("push button", under=song)
                    if a.parent is not None and a.parent.name == "Song"]

        s.press(s.on_chart(s.song_chart(), 60, 50))
        first = s.wait("the strip of the held bar", diagrams, 20)[0]
        s.release()
        s.click(s.wait_still(first))
        chart = s.box(s.song_chart())
        opened = s.settled(chart)
        s.key("Right")
        turned = s.settled(chart)
        opened.save("detail-layer-opened.png")
        turned.save("detail-layer-turned.png")
        if s.shown_song() != title:
            failures.append(f"Right in the detail layer showed {s.shown_song()!r}, "
                            f"not {title!r}")
        elif turned == opened:
            failures.append("Right did not turn the detail layer's page")
        else:
            s.key("Left")
            if s.settled(chart) != opened:
                failures.append("Left did not turn the detail layer back to its first page")
            if s.shown_song() != title:
                failures.append(f"Left in the detail layer showed {s.shown_song()!r}")
    return sh.report(failures, "the paging keys turn the detail layer's page")


if __name__ == "__main__":
    sh.run(main)
