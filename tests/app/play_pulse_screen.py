#!/usr/bin/env python3
"""The play button's regeneration pulse while the band plays, through the screen.

Play, then a tempo step while the band plays: the change waits for the next press of
play, and the button says so by pulsing. While the band plays the button shows its
pause image, so that is the image that must pulse: grabs of the button within a pulse
(one second) differ. Stop ends the pulse. The band plays on a private sound server
(sound_server.py).

usage: play_pulse_screen.py ZORVI-PRO ZORVI
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402


def main():
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env) as s:
        s.get_started()
        player = s.player()
        play = s.find("push button", "Play", under=player)[0]
        box = s.box(play)
        s.click(play)
        s.wait("the band to play", lambda: (s.elapsed() or 0) >= 1, 90)
        tempo = s.tempo_button()
        s.click(tempo)
        s.click(s.wait_still(s.wait_showing("push button", "Increase Tempo")))
        s.click(tempo)
        s.wait_gone("push button", "Increase Tempo")
        pictures = set()

        def pulsing():
            pictures.add(s.grab(box).rgb)
            return len(pictures) >= 3
        try:
            s.wait("the pause image to pulse", pulsing, 3)
        except AssertionError:
            failures.append(f"the pause image does not pulse ({len(pictures)} pictures "
                            "in 3 s after a tempo change while playing)")
        s.click(s.find("push button", "Stop", under=player)[0])
        s.wait("the band to stop", lambda: not s.band_plays(play))
        try:
            s.settled(box, seconds=10, quiet=1.2)  # longer than a pulse
        except AssertionError:
            failures.append("the button still pulses after Stop")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
