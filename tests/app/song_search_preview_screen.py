#!/usr/bin/env python3
"""The song search's play icon without a sound device, through the screen.

The music folder holds a recording named as a song of the library. The song screen's
Share menu ▸ Find opens the song search; a click on the recording's row (its play
icon) must say why nothing plays: an alert titled with the recording, reading "no audio
output device", dismissed by a click. The machine under the test has no sound device
(no sound server is started). Skips (77) without Xvfb, the buses or the tools.

usage: song_search_preview_screen.py ZORVI-PRO ZORVI
"""
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import screen_harness as sh  # noqa: E402
except ImportError:
    print("skip: the screen harness is missing")
    sys.exit(77)

SONG = "Bossa Practice"


def prepare(home):
    # The harness's user home stands beside the program's home.
    music = os.path.join(os.path.dirname(home), "user", "Music")
    os.makedirs(music, exist_ok=True)
    with wave.open(os.path.join(music, SONG + ".wav"), "wb") as recording:
        recording.setnchannels(1)
        recording.setsampwidth(2)
        recording.setframerate(22050)
        recording.writeframes(b"\0\0" * 22050)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with sh.Screen(sys.argv[1], cli=sys.argv[2], prepare=prepare) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait_showing("label", SONG)
        # Share ▸ Find: the fourth item (Qt's popup menus are not on the bus).
        s.menu(s.wait_showing("push button", "Share"), ["Down"] * 4 + ["Return"])
        youtube = s.wait_showing("table cell", "YouTube", 30)
        table = youtube.parent
        row = s.wait("the recording's row in the search",
                     lambda: s.find("table cell", SONG, under=table), 30)[0]
        # The search's sheet slides in: the click goes where the row is drawn at rest.
        s.click(s.wait_still(row))
        try:
            alert = s.wait("an alert saying why nothing plays", lambda: s.find("alert", SONG), 15)[0]
        except AssertionError:
            return sh.report(["a click on the recording's play icon said nothing"])
        if alert.description != "no audio output device":
            failures.append(f"the alert reads {alert.description!r}")
        s.settled().save(os.path.abspath("song_search_preview_screen.png"))
        s.click(s.find("push button", "OK", under=alert)[0])
        s.wait_gone("alert", SONG)
        if not s.alive():
            failures.append("the program ended")
    return sh.report(failures, "the song search says why a preview cannot play")


if __name__ == "__main__":
    sh.run(main)
