#!/usr/bin/env python3
"""A sound server that goes away never holds the window, through the screen.

The band plays on a private sound server (sound_server.py), which is then ended by its
id (SIGKILL, as a desktop's server that crashes or restarts) at each moment a stream
talks to it: while the output rests after a Stop, while the band plays, during the
count-in, during a recording, while the editor's key clicks have their stream, and
while a preview plays in the song search. After each, the window is acted on (Play,
Stop, keys, the preview) and must go on answering the accessibility bus: its slowest
answer over the next seconds may not exceed a second (or several times its slowest
answer at rest, on a loaded machine). A stream start that waited on the dead server
held the main thread for good: nothing redrew, the bus went unanswered, and only
SIGKILL ended the window.

Two runs over the same cases. By default, after each case a server is started again
and Play plays (the clock runs) in the same window, and a Play that could not reach
the server said so ("the audio output did not start"); last, with a start held by a
dead server, SIGTERM ends the program within two seconds. With `sigterm`, SIGTERM
follows each case at once and must end the program within two seconds; the window is
then started again, with a server, for the next case.

usage: lost_sound_server_screen.py ZORVI-PRO ZORVI [sigterm]
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_moments  # noqa: E402
import sound_server  # noqa: E402
from sound_moments import SONG, prepare  # noqa: E402
DID_NOT_START = "the audio output did not start"
# The output rests this long after the band stopped (audio::AudioKit::kRestAfterMs), and a
# margin.
REST_SECONDS = 3.0 + 1.0
# How long the window is watched after each act: past the bound the device's start has
# (audio::AudioKit::kStartBoundMs), so a start held by the dead server is in it.
WATCH_SECONDS = 3.0
# The slowest answer allowed: a second, or this many times the slowest at rest.
MOST_ANSWER_SECONDS = 1.0
TIMES_THE_REST = 5
SIGTERM_SECONDS = 2.0


def slowest_answer(node, seconds, act=None):
    """The longest one accessibility call to the window took over the `seconds` after
    `act` (the keys and clicks go by the X server: they wait for no answer)."""
    if act:
        act()
    slowest, end = 0.0, time.monotonic() + seconds
    while time.monotonic() < end:
        asked = time.monotonic()
        node.childCount  # one call answered by the program's main thread
        slowest = max(slowest, time.monotonic() - asked)
        time.sleep(0.02)
    return slowest


class Held(Exception):
    """The window stopped answering: what follows cannot be judged."""


class Window:
    """The window's controls and the acts of the cases, on one Screen."""

    def __init__(self, s, sound, failures):
        self.s, self.sound, self.failures = s, sound, failures
        self.bound = None

    def open_song(self):
        s = self.s
        s.click(s.wait_showing("table cell", SONG))
        s.wait_showing("label", SONG)
        self.player = s.player()
        if self.bound is None:
            at_rest = slowest_answer(self.player, 1.0)
            self.bound = max(MOST_ANSWER_SECONDS * sh.TIME_SCALE, TIMES_THE_REST * at_rest)
            print(f"slowest answer at rest {at_rest * 1000:.0f} ms; allowed "
                  f"{self.bound * 1000:.0f} ms", flush=True)

    def button(self, name):
        return self.s.wait("the " + name + " button",
                           lambda: self.s.find("push button", name, under=self.player), 30)[0]

    def play(self):
        self.s.click(self.button("Play"))

    def stopped(self):
        play = self.button("Play")
        self.s.wait("the band to stop", lambda: not self.s.band_plays(play))

    def stop(self):
        self.s.click(self.button("Stop"))
        self.stopped()

    def plays(self, what):
        """Play, and the clock reaches 1 s (the band sounds through the server)."""
        self.play()
        try:
            self.s.wait(what, lambda: (self.s.elapsed() or 0) >= 1, 60)
        except AssertionError:
            self.failures.append(what + ": the band did not play")
            return False
        return True

    def clicks(self, box, times):
        """Clicks a box's middle `times` times, a pixel apart: a move to where the
        pointer already is never ends (xdotool's --sync)."""
        x, y, w, h = box
        for i in range(times):
            self.s.click((x + w // 2 + 1 + i % 2, y + h // 2))
            time.sleep(0.2)

    def judge(self, case, act):
        slowest = slowest_answer(self.player, WATCH_SECONDS, act)
        print(f"{case}: slowest answer {slowest * 1000:.0f} ms", flush=True)
        if slowest > self.bound:
            self.failures.append(f"{case}: the window did not answer for {slowest:.2f} s")
            raise Held()

    # The cases: each sets up, and gives its act (after the server has gone) and what
    # ends it in the same window.

    def rest(self):
        if self.plays("the band before the rest"):
            self.stop()
        time.sleep(REST_SECONDS)  # a rest, not a state to wait for

        def after():
            try:
                self.s.wait("the window to say the output did not start",
                            lambda: sh.find_all(self.s.app, lambda a: a.name == DID_NOT_START),
                            10)
            except AssertionError:
                self.failures.append("a Play without the server said nothing")
            self.stopped()
        return "while the output rests, Play", self.play, after

    def playing(self):
        self.plays("the band for the server to go")

        def after():
            self.stopped()
            self.judge("the server gone while the band played, Play", self.play)
            self.stopped()
        return "while the band plays, Stop", lambda: self.s.click(self.button("Stop")), after

    def count_in(self):
        self.play()
        time.sleep(0.5)  # inside the count-in's two bars, not a state to wait for
        return "during the count-in, Stop", lambda: self.s.click(self.button("Stop")), \
            self.stopped

    def recording(self):
        close = sound_moments.record(self.s, self.failures)

        def after():
            close()
            self.stopped()
        return "during a recording, Stop", lambda: self.s.click(self.button("Stop")), after

    def key_clicks(self):
        s = self.s
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        editor = s.wait_showing("dialog", "Editor")
        # Its place, once: the keyboard makes its keys again as they are pressed.
        left = s.box(s.wait("the editor's Cursor Left key",
                            lambda: s.find("push button", "Cursor Left", under=editor))[0])
        s.click(left)
        time.sleep(0.5)  # the clicks' stream starts, not a state to wait for

        def after():
            s.click(s.wait_showing("push button", "Done"))
            s.wait_gone("dialog", "Editor")
        return "with the key clicks' stream, keys", lambda: self.clicks(left, 3), after

    def preview(self):
        row, close = sound_moments.preview(self.s)
        time.sleep(0.5)  # the preview starts, not a state to wait for
        return "while a preview plays, the preview again", lambda: self.clicks(row, 2), close

    CASES = ("rest", "playing", "count_in", "recording", "key_clicks", "preview")


def sigterm(s, failures, what):
    """SIGTERM to the program: it must end within SIGTERM_SECONDS."""
    program = s.children[-1]
    asked = time.monotonic()
    program.send_signal(signal.SIGTERM)
    while program.poll() is None and time.monotonic() - asked < 30:
        time.sleep(0.01)
    took = time.monotonic() - asked
    print(f"{what}: SIGTERM ended the program in {took:.2f} s", flush=True)
    if program.poll() is None:
        failures.append(f"{what}: SIGTERM did not end the program in 30 s")
        program.kill()
        program.wait()
    elif took > SIGTERM_SECONDS * sh.TIME_SCALE:
        failures.append(f"{what}: SIGTERM took {took:.2f} s to end the program")
    s.children.remove(program)


def check(failures, each_sigterm):
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, prepare=prepare) as s:
        s.get_started()
        w = Window(s, sound, failures)
        w.open_song()
        for name in Window.CASES:
            what, act, after = getattr(w, name)()
            sound.end()
            case = "the server gone " + what
            w.judge(case, act)
            if each_sigterm:
                sigterm(s, failures, case)
                sound.start_again()
                s._launch()
                w.open_song()
                continue
            after()
            sound.start_again()
            if w.plays(f"{case}, then a server again and Play"):
                w.stop()
        if not each_sigterm:
            # Last, a start held by a dead server (and the calls given up before), and
            # SIGTERM.
            w.rest()
            sound.end()
            w.play()
            time.sleep(0.5)  # the start meets the dead server
            sigterm(s, failures, "a start held by the dead server")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    each_sigterm = sys.argv[3:] == ["sigterm"]
    failures = []
    try:
        check(failures, each_sigterm)
    except Held:
        pass
    return sh.report(failures, "the window answered through every loss of the sound server "
                               + ("and ended at each SIGTERM" if each_sigterm else
                                  "and played once one was back"))


if __name__ == "__main__":
    sh.run(main)
