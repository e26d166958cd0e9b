#!/usr/bin/env python3
"""A chart the band cannot play says why until the user has read it, through the screen.

A song whose first bar holds more chords than beats ("[C D E |F ]") is added with
`zorvi add`, opened from the list, and a real click on Play starts the band on a private
sound server (sound_server.py). The generator refuses the chart: an alert titled
"Error" must show the reason, still stand eight seconds later (an overlay that closed
itself within five left it unread), and close with a click on its OK. Skips (77) without
Xvfb, the buses, the tools or PulseAudio.

With "unknown", the chart holds a chord of an unknown quality ("Cfoo"): the band plays it
as no chord, and the alert must say so, not that it plays a major chord.

usage: generator_alert_screen.py ZORVI-PRO ZORVI [unknown]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Crowded Bar"
UNKNOWN = len(sys.argv) > 3 and sys.argv[3] == "unknown"
CHART = "[T44Cfoo |G7 |C ]" if UNKNOWN else "[C D E |F ]"


def main():
    failures = []

    def prepare(home):
        sh.zorvi(sys.argv[2], home, "add", "--title", SONG, "--composer", "Tester",
                 "--style", "Medium Swing", "--key", "C", "--chart", CHART)

    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, prepare=prepare) as s:
        s.get_started()
        s.open_song(SONG)
        s.click(s.find("push button", "Play", under=s.player())[0])
        alert = s.wait("the generator's alert", lambda: s.find("alert", "Error"), 30)[0]
        text = alert.description or ""
        if "bar 1" not in text:
            failures.append(f"the alert does not say which bar: {text!r}")
        if UNKNOWN and ("Cfoo" not in text or "played as no chord" not in text
                        or "major" in text):
            failures.append(f"the alert does not say the chord plays as no chord: {text!r}")
        time.sleep(8)
        if not s.find("alert", "Error"):
            failures.append("the alert went by itself before it was read")
        else:
            s.click(s.find("push button", "OK", under=s.find("alert", "Error")[0])[0])
            try:
                s.wait_gone("alert", "Error", 10)
            except AssertionError:
                failures.append("OK did not close the alert")
    return sh.report(failures, "the refusal stays until it is read")


if __name__ == "__main__":
    sh.run(main)
