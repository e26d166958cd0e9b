#!/usr/bin/env python3
"""A sound server that goes away never holds the window, through the screen.

The band plays on a private sound server (sound_server.py), which is then ended by its
id (SIGKILL, as a desktop's server that crashes or restarts) at each moment a stream
talks to it: while the output rests after a Stop, while the band plays, during the
count-in, during a recording, while the editor's key clicks have their stream, and
while a preview plays in the song search. After each, the window is acted on (Play, Stop, keys) and must go
on answering the accessibility bus: its slowest answer over the next seconds may not
exceed a second (or several times its slowest answer at rest, on a loaded machine).
A Play that cannot reach the server says so ("the audio output did not start") once
the device has had its time. A server is then started again, and Play plays (the clock
runs). Last, with a start held by a dead server, SIGTERM ends the program within two
seconds. A stream start that waited on the dead server held the main thread for good:
nothing redrew, the bus went unanswered, and only SIGKILL ended the window.

usage: lost_sound_server_screen.py ZORVI-PRO ZORVI
"""
import os
import signal
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

SONG = "Bossa Practice"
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


def prepare(home):
    """A recording named as a song of the library, for the song search's preview."""
    music = os.path.join(os.path.dirname(home), "user", "Music")
    os.makedirs(music, exist_ok=True)
    with wave.open(os.path.join(music, SONG + ".wav"), "wb") as recording:
        recording.setnchannels(1)
        recording.setsampwidth(2)
        recording.setframerate(22050)
        recording.writeframes(b"\0\1" * 22050 * 20)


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


def shows(s, text):
    return bool(sh.find_all(s.app, lambda a: a.name == text))


class Held(Exception):
    """The window stopped answering: what follows cannot be judged."""


def main():
    failures = []
    try:
        check(failures)
    except Held:
        pass
    return sh.report(failures, "the window answered through every loss of the sound server, "
                               "played once one was back, and ended at SIGTERM")


def check(failures):
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, prepare=prepare) as s:
        s.get_started()
        s.click(s.wait_showing("table cell", SONG))
        s.wait_showing("label", SONG)
        player = s.player()
        at_rest = slowest_answer(player, 1.0)
        bound = max(MOST_ANSWER_SECONDS * sh.TIME_SCALE, TIMES_THE_REST * at_rest)
        print(f"slowest answer at rest {at_rest * 1000:.0f} ms; allowed {bound * 1000:.0f} ms",
              flush=True)

        def button(name):
            return s.wait("the " + name + " button",
                          lambda: s.find("push button", name, under=player), 30)[0]

        def play():
            s.click(button("Play"))

        def stop():
            s.click(button("Stop"))
            s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))

        def plays(what):
            """Play, and the clock reaches 1 s (the band sounds through the server)."""
            play()
            try:
                s.wait(what, lambda: (s.elapsed() or 0) >= 1, 60)
            except AssertionError:
                failures.append(what + ": the band did not play")
                return False
            return True

        def clicks(box, times):
            """Clicks a box's middle `times` times, a pixel apart: a move to where the
            pointer already is never ends (xdotool's --sync)."""
            x, y, w, h = box
            for i in range(times):
                s.click((x + w // 2 + 1 + i % 2, y + h // 2))
                time.sleep(0.2)

        def judge(case, act):
            slowest = slowest_answer(player, WATCH_SECONDS, act)
            print(f"{case}: slowest answer {slowest * 1000:.0f} ms", flush=True)
            if slowest > bound:
                failures.append(f"{case}: the window did not answer for {slowest:.2f} s")
                raise Held()

        def server_back(case):
            sound.start_again()
            if plays(f"{case}, then a server again and Play"):
                stop()

        # The output rests, the server goes, Play: the start meets the dead server.
        if plays("the first Play"):
            stop()
        time.sleep(REST_SECONDS)  # a rest, not a state to wait for
        sound.end()
        judge("the server gone while the output rests, Play", play)
        try:
            s.wait("the window to say the output did not start",
                   lambda: shows(s, DID_NOT_START), 10)
        except AssertionError:
            failures.append("a Play without the server said nothing")
        s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))
        server_back("the rest")

        # The band plays as the server goes; Stop, and Play again.
        if plays("the band for the server to go"):
            sound.end()
            judge("the server gone while the band plays, Stop",
                  lambda: s.click(button("Stop")))
            s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))
            judge("the server gone while the band played, Play", play)
            s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))
        server_back("the band playing")

        # The count-in: the band's first bars, just after Play.
        play()
        time.sleep(0.5)  # inside the count-in's two bars, not a state to wait for
        sound.end()
        judge("the server gone during the count-in, Stop", lambda: s.click(button("Stop")))
        s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))
        server_back("the count-in")

        # A recording: the band, and the microphone's stream from the server's monitor.
        # Share ▸ Share Audio ▸ Record Yourself…
        s.menu(s.wait_showing("push button", "Share"), ["Down", "Down", "Return"],
               ["Down"] * 4 + ["Return"])
        dialog = s.wait_showing("dialog", "Record")
        s.click(s.find("push button", "Start recording", under=dialog)[0])
        s.wait_gone("dialog", "Record")
        try:
            s.wait("the band to play the take", lambda: (s.elapsed() or 0) >= 1, 60)
        except AssertionError:
            failures.append("the recording did not play")
        sound.end()
        windows = s._windows()
        judge("the server gone during a recording, Stop", lambda: s.click(button("Stop")))
        # The take is shared as it ends: its sheet is closed.
        s.wait("the take's share sheet", lambda: s._windows() - windows, 60)
        s.key("Escape")
        s.wait("the take's share sheet to close", lambda: not s._windows() - windows, 30)
        s.wait("the band to stop", lambda: s.find("push button", "Play", under=player))
        server_back("the recording")

        # The editor's key clicks have a stream of their own while it is open.
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        editor = s.wait_showing("dialog", "Editor")
        # Its place, once: the keyboard makes its keys again as they are pressed.
        left = s.box(s.wait("the editor's Cursor Left key",
                            lambda: s.find("push button", "Cursor Left", under=editor))[0])
        s.click(left)
        time.sleep(0.5)  # the click's stream starts, not a state to wait for
        sound.end()
        judge("the server gone with the key clicks' stream, keys",
              lambda: clicks(left, 3))
        s.click(s.wait_showing("push button", "Done"))
        s.wait_gone("dialog", "Editor")
        server_back("the key clicks")

        # A preview of the song search plays from its own stream.
        s.menu(s.wait_showing("push button", "Share"), ["Down"] * 4 + ["Return"])  # Find
        youtube = s.wait_showing("table cell", "YouTube", 30)
        row = s.box(s.wait("the recording's row in the search",
                           lambda: s.find("table cell", SONG, under=youtube.parent), 30)[0])
        s.click(row)
        time.sleep(0.5)  # the preview starts, not a state to wait for
        sound.end()
        judge("the server gone while a preview plays, the preview again",
              lambda: clicks(row, 2))
        s.key("Escape")
        sound.start_again()
        time.sleep(0.5)

        # Last, a start held by a dead server, and SIGTERM.
        s.wait_gone("table cell", "YouTube", 30)
        if plays("the band before the last rest"):
            stop()
        time.sleep(REST_SECONDS)
        sound.end()
        play()
        time.sleep(0.5)  # the start meets the dead server
        program = s.children[-1]
        asked = time.monotonic()
        program.send_signal(signal.SIGTERM)
        while program.poll() is None and time.monotonic() - asked < 30:
            time.sleep(0.01)
        took = time.monotonic() - asked
        print(f"SIGTERM ended the program in {took:.2f} s", flush=True)
        if program.poll() is None:
            failures.append("SIGTERM did not end the program in 30 s")
            program.kill()
        elif took > SIGTERM_SECONDS * sh.TIME_SCALE:
            failures.append(f"SIGTERM took {took:.2f} s to end the program")
        s.children.remove(program)


if __name__ == "__main__":
    sh.run(main)
