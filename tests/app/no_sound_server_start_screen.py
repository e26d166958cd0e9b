#!/usr/bin/env python3
"""A window started with no sound server plays once one is there, through the screen.

The window starts while its private sound server (sound_server.py) is down. Play: the
screen says "no audio output device" and the band stands. The server starts; the next
Play (the button, then Space) plays: the clock runs and a stream plays into the server
(pactl's sink inputs). The old window said "no audio output device" at every Play until
it was started again: the device list was read once, at the start.

usage: no_sound_server_start_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Bossa Practice"
NO_DEVICE = "no audio output device"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sound_server.NullSound() as sound:
        sound.end()
        with sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
            s.get_started()
            s.click(s.wait_showing("table cell", SONG))
            s.wait_showing("label", SONG)
            play = s.play_button()

            def said():
                return [a for a in s.find("progress bar") if NO_DEVICE in (a.name or "")]
            s.click(play)
            try:
                s.wait("the screen to say there is no device", said, 30)
            except AssertionError:
                failures.append("a Play with no sound server said nothing")
            s.wait("the band to stand", lambda: not s.band_plays(play), 30)

            sound.start_again()
            for then in ("Play", "Space"):
                if then == "Space":
                    # The title list keeps the keyboard, as after a click on its row.
                    s.click(s.wait_showing("table cell", SONG))
                    s.wait_showing("label", SONG)
                    s.key("space")
                else:
                    s.click(play)
                try:
                    s.wait("the band to play", lambda: (s.elapsed() or 0) >= 2, 60)
                except AssertionError:
                    failures.append(f"with a sound server there, {then} did not play (the "
                                    f"screen says {[a.name for a in s.find('progress bar')]})")
                    break
                if sound.streams() < 1:
                    failures.append(f"with a sound server there, {then}: no stream plays "
                                    "into the server")
                s.click(s.find("push button", "Stop", under=s.player())[0])
                s.wait("the band to stop", lambda: not s.band_plays(play))
    return sh.report(failures, "a window started with no sound server played once one came")


if __name__ == "__main__":
    sh.run(main)
