#!/usr/bin/env python3
"""Background Audio through the screen and the sound device: with the setting off, the
band started by a real click on Play stops once the window loses the keyboard focus to
another window: the device falls silent and the button offers Play again. With it on
(`on` as the third argument) the band plays on in the background.

The device is a private sound server (sound_server.py), what it plays measured from its
sink (sound_levels.py). Skips (77) where no sound server can be started.

usage: background_audio_screen.py ZORVI-PRO ZORVI [on]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_levels  # noqa: E402
import sound_server  # noqa: E402


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["on"]):
        print(__doc__)
        return 2
    keeps_playing = sys.argv[3:] == ["on"]
    failures = []
    with sound_server.NullSound() as sound:
        def prepare(home):
            # A stored transposition marks the first launch as done, so the start keeps
            # the setting instead of writing the first-launch values over it.
            for key, value in (("TRANSPOSITION_PREFERENCE", "C"),
                               ("PREFS_BACKGROUND_AUDIO", "YES" if keeps_playing else "NO")):
                subprocess.run([sys.argv[2], "--home", home, "defaults", "set", key, value],
                               check=True, capture_output=True)

        with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=prepare, env=sound.env) as s:
            s.get_started()
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zorvi Pro$"],
                                    env=s.env, capture_output=True, text=True).stdout.split()
            if not window:
                return sh.report(["no X window named Zorvi Pro"])
            # The window has the keyboard, as after a click on it on a desktop.
            s.xdotool("windowfocus", "--sync", window[0])
            bar = s.wait_showing("tool bar", "Player")
            play = s.wait("the Play button", lambda: s.find("push button", "Play", under=bar))[0]
            button, away = s.box(play), s.box(s.wait_showing("filler", "Chart"))
            s.move(away)
            idle = s.settled(button)
            s.click(play)
            s.move(away)
            try:
                s.wait("the band on the device",
                       lambda: sound_levels.loudness(sound, 0.5) > 0.005, 60)
            except AssertionError as error:
                return sh.report([str(error)])
            # Another window takes the keyboard: the root window, as no other program runs.
            info = subprocess.run(["xwininfo", "-root"], env=s.env, capture_output=True,
                                  text=True).stdout
            root = [w for line in info.splitlines() if "Window id:" in line
                    for w in line.split() if w.startswith("0x")]
            s.xdotool("windowfocus", root[0])
            if keeps_playing:
                # Long enough for a stop to have come (it comes within a second, later on a
                # busy machine). A busy machine may drop blocks, even a whole second's; a
                # stopped band stays silent to the end, so the band plays on when any of
                # the last seconds is heard.
                levels = [sound_levels.loudness(sound, 1.0) for _ in range(6)]
                if not any(level > 0.005 for level in levels[-3:]):
                    failures.append("the band stopped in the background with the setting on "
                                    f"(loudness each second: {levels})")
                elif s.settled(button) == idle:
                    failures.append("the band plays on but the button offers Play")
            else:
                try:
                    s.wait("the band to stop",
                           lambda: sound_levels.loudness(sound, 0.5) < 0.0005, 15)
                    if sound_levels.loudness(sound, 2.0) >= 0.0005:
                        failures.append("the band went quiet for a moment but plays on")
                    s.wait("the button to offer Play again", lambda: s.grab(button) == idle, 5)
                except AssertionError as error:
                    failures.append(str(error) + " (the window lost the focus)")
    return sh.report(failures, "the band plays on in the background" if keeps_playing
                     else "the band stops when the window loses the focus")


if __name__ == "__main__":
    sh.run(main)
