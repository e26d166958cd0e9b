#!/usr/bin/env python3
"""An alert that comes by itself never takes Stop or Space from a playing band, through
the screen.

Chord Scales chosen while the band is stopped: its explanation comes the first time the
strip shows, which is once the band plays. A modal alert over the playing band would
swallow the user's Stop click and Space. The way of stopping is the third argument: a
click on Stop, or Space (which pauses). The band must stop (the play button's accessible
state), and the explanation shows once the band has stopped.

usage: unasked_alert_screen.py ZORVI-PRO ZORVI stop|space
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Bossa Practice"
SHOWN = "ZVB_DID_SHOW_CHORD_SCALES_WARNING"
EXPLANATION = "Chord Scales"


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("stop", "space"):
        print(__doc__)
        return 2
    stop = "Space" if sys.argv[3] == "space" else "a click on Stop"
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait("the song on the song screen", lambda: s.shown_song() == SONG)
        s.strip_on(EXPLANATION)
        if stop == "Space":
            s.keyboard_to_song_screen()
        play = s.play_button()
        s.click(play)
        s.wait("the band to play", lambda: s.band_plays(play), 60)
        # The strip shows with the first bar; the old modal alert came then.
        s.wait("the clock to run", lambda: (s.elapsed() or 0) >= 2, 60)
        if stop == "Space":
            s.key("space")
        else:
            s.click(s.wait_showing("push button", "Stop"))
        try:
            s.wait(f"{stop} to stop the band", lambda: not s.band_plays(play), 10)
        except AssertionError:
            failures.append(f"{stop} did not stop the band"
                            + (" (an alert stands over it)" if s.find("alert") else ""))
        try:
            alert = s.wait("the explanation once the band stopped",
                           lambda: s.find("alert", EXPLANATION), 15)[0]
            s.click(s.find("push button", "OK", under=alert)[0])
            s.wait_gone("alert", EXPLANATION)
        except AssertionError as error:
            failures.append(f"after {stop}: {error}")
    return sh.report(failures, "a playing band stops with an alert due")


if __name__ == "__main__":
    sh.run(main)
