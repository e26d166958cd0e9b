#!/usr/bin/env python3
"""Practice transposition chorus by chorus on the chart, through the screen.

With Practice > Transposition at +1 the band plays the second chorus a semitone up.
The chart must show each chorus in the key the band plays, with the highlight walking
its bars: the row of bars, grabbed while the band plays two choruses, shows each of
the four bars highlighted in each key, twice as many pictures as one key gives. The
band plays on a private sound server (sound_server.py).

usage: practice_keys_screen.py ZORVI-PRO ZORVI
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

TITLE = "Practice Keys"
BARS = 4


def main():
    failures = []

    def prepare(home):
        for args in (("add", "--title", TITLE, "--composer", "Test", "--style", "Medium Swing",
                      "--key", "C", "--chart", "[T44C^7   |A-7   |D-7   |G7   Z"),
                     ("defaults", "set", "PREFS_PLAYER_PRACTICE_KEYS", "1"),
                     ("defaults", "set", "COUNT_IN_BARS", "0")):
            sh.zorvi(sys.argv[2], home, *args)

    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, prepare=prepare) as s:
        s.get_started()
        s.click(s.wait_showing("text", "Search"))
        s.type(TITLE)
        s.click(s.wait_showing("table cell", TITLE))
        s.wait("the song on the song screen", lambda: s.shown_song() == TITLE)
        tempo = int(re.search(r"\d+", s.tempo_button().name).group())
        chorus = BARS * 4 * 60.0 / tempo  # seconds
        bars = s.on_chart(s.song_chart(), 0, 38, 320, 46)  # the row of bars, below the label

        s.click(s.find("push button", "Play", under=s.player())[0])
        s.wait("the band to play", lambda: (s.elapsed() or 0) >= 1, 90)
        # In one key the row has one picture per highlighted bar (and one without a
        # highlight); two choruses in two keys, with the highlight walking both, have twice
        # as many.
        pictures = set()

        # Grabs as fast as they come, the clock read now and then: a bar a slow grab
        # missed in the second chorus is seen in the third (a key again of its own), so
        # the count depends on what is drawn, not on how often a loaded machine grabs.
        probes = [0]

        def two_choruses_seen():
            pictures.add(s.grab(bars).rgb)
            probes[0] += 1
            return len(pictures) >= 2 * BARS - 1 or (
                probes[0] % 5 == 0 and (s.elapsed() or 0) >= 2.9 * chorus)
        s.wait("two choruses", two_choruses_seen, 4 * chorus + 30)
        s.click(s.find("push button", "Stop", under=s.player())[0])
        if len(pictures) < 2 * BARS - 1:
            failures.append(f"{len(pictures)} pictures of the bars in two choruses: the second "
                            "chorus is not drawn in its key with the highlight walking")
    return sh.report(failures)


if __name__ == "__main__":
    sh.run(main)
