#!/usr/bin/env python3
"""A pedal's page turn refused while the band plays says why, through the screen.

Pedal input on, the first-launch pedals: PgUp "BACK", PgDown "__STOP__", Left "NEXT",
Right "__PLAY__". "Bossa Practice" is chosen in the Songs list and a real click on Play
starts the band on a private sound server (sound_server.py). Once it sounds, NEXT (Left)
and BACK (PgUp) must each put "The band is playing: stop it to turn the page." on screen
(the overlay's text, read over AT-SPI) and leave the song and the band as they were;
paused with the PLAY pedal, the same pedals say "The band is paused: stop it to turn the
page."; stopped with the STOP pedal, NEXT shows the next song. At a screen scale of 1 or
2; the grabs of the refusals are saved as pedal-refusal-SCALEx-playing.png and
pedal-refusal-SCALEx-paused.png beside the test's output. Skips (77) without Xvfb, the
buses, the tools or PulseAudio.

usage: pedal_refusal_screen.py ZORVI-PRO ZORVI [SCALE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Bossa Practice"
NEXT_SONG = "Breaks and N.C."
PLAYING = "The band is playing: stop it to turn the page."
PAUSED = "The band is paused: stop it to turn the page."


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, cli = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    failures = []

    def prepare(home):
        sh.zorvi(cli, home, "defaults", "set", "AirTurnEnabled", "true")

    with sound_server.NullSound() as sound, \
            sh.Screen(program, cli=cli, env=sound.env, prepare=prepare,
                                scale=scale) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait(f"{SONG} on the song screen", lambda: s.shown_song() == SONG)
        s.keyboard_to_song_screen()
        play = s.play_button()
        s.click(play)
        # Sounding, not counting in: the clock has run a second.
        s.wait("the band to sound", lambda: s.band_plays(play) and (s.elapsed() or 0) >= 1, 60)

        # The window's overlay, found once (it stays in the tree, hidden, once made): a
        # walk of the tree at every look is as slow as a loaded machine makes its answers,
        # and the refusal shows for a few seconds only.
        overlays = s.find("progress bar", showing=False)

        def says(words):
            if not overlays:
                overlays.extend(s.find("progress bar", showing=False))
            for overlay in overlays:
                try:
                    if (words in (overlay.name or "")
                            and overlay.getState().contains(s.pyatspi.STATE_SHOWING)):
                        return True
                except Exception:  # noqa: BLE001  (the node went away: none says it)
                    pass
            return False

        def refused(state, words, plays, paused):
            for key, command in [("Left", "NEXT"), ("Prior", "BACK")]:
                s.key(key)
                try:
                    s.wait(f"{command} refused while {state}", lambda: says(words), 15)
                except AssertionError:
                    path = f"pedal-refusal-{scale}x-{state}-{command}.png"
                    s.grab(path=path)
                    failures.append(f"{command} ({key}) while {state}: {words!r} is not on "
                                    f"screen; see {path}")
                    continue
                if command == "NEXT":
                    s.grab(path=f"pedal-refusal-{scale}x-{state}.png")
                if s.shown_song() != SONG:
                    failures.append(f"{command} while {state} showed {s.shown_song()!r}")
                    return
                if s.band_plays(play) != plays or s.band_paused(play) != paused:
                    failures.append(f"{command} while {state} changed the band (playing "
                                    f"{s.band_plays(play)}, paused {s.band_paused(play)})")

        refused("playing", PLAYING, True, False)
        s.key("Right")  # PLAY: pause
        s.wait("the band paused", lambda: s.band_paused(play) and not s.band_plays(play), 15)
        refused("paused", PAUSED, False, True)
        s.key("Next")  # STOP
        s.wait("the band stopped",
               lambda: not s.band_plays(play) and not s.band_paused(play), 15)
        s.key("Left")  # NEXT, nothing playing: the page turns
        try:
            s.wait(f"{NEXT_SONG} after NEXT once stopped", lambda: s.shown_song() == NEXT_SONG,
                   15)
        except AssertionError:
            failures.append(f"NEXT once stopped shows {s.shown_song()!r}, not {NEXT_SONG!r}")
    return sh.report(failures, "a pedal's refused turn said why, and a stopped band turned")


if __name__ == "__main__":
    sh.run(main)
