#!/usr/bin/env python3
"""A sound output lost while something sounds, through the screen: what the window says.

One window on a private sound server (sound_server.py). At each moment a stream runs (the
band counting in, playing, paused, recording; a preview in the song search; the editor's
key clicks), the server goes: SIGKILL (a server that crashes), SIGTERM (one that is
restarted) or its sink suspended (pactl suspend-sink). Soon after (each row prints how
soon), the band is stopped as at a Stop: the play button, its description ("Playing",
"Paused") and the clock show what they show at a Stop, and the screen says "the audio
output was lost". The server is back after a while (a second, or
past every bound the device's calls have), and the next Play (the button, or Space)
plays: the clock runs and a stream plays into the server; a pause and a Play then go on
from where it paused. A preview that loses its stream says so too; the key clicks open a
fresh stream at the next key once the server is back. The old window showed the band "playing" for good: the clock stood
still, the pause sign and "Playing" stayed, nothing was said, and a Pause then a Play
stayed silent.

The rows run each moment under each loss; how long the server stays away and whether
Play or Space follows alternate over them so that each loss meets every pair of the two
(a covering subset of the whole cross product, which would take too long for one test).

usage: lost_sound_output_screen.py ZORVI-PRO ZORVI kill|term|suspend [MOMENT...]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_moments  # noqa: E402
import sound_server  # noqa: E402
from sound_moments import SONG, prepare  # noqa: E402
LOST = "the audio output was lost"
# A server that is gone ends the stream, which the audio kit sees at its next look (a
# quarter of a second); a suspended sink keeps it, unplayed, which counts for a loss after
# 2 s of it (audio::AudioKit::kLostAfterMs): those bounds are the kit's test's, on its
# manual clock. Here the loss must be shown soon, on a loaded machine too, where the
# looks, the redraw and the accessibility round trip all come late; each row prints
# how soon it was.
NOTICED_SECONDS = {"kill": 4.0, "term": 4.0, "suspend": 6.0}
# How long the server stays away: a second, and long enough that every bound of the
# device's calls (a stuck call given up after 2 s, the output's rest of 3 s) has passed.
# Nothing in the program counts longer, so ten seconds would show no more than four.
AWAY_SECONDS = (1.0, 4.0)
THEN = ("Play", "Space")
MOMENTS = ("count_in", "playing", "paused", "recording", "preview", "key_clicks")
# Moments the band sounds in: the screen must show it stopped and say why.
BAND = {"count_in", "playing", "paused", "recording"}


def rows(loss):
    """(moment, seconds away, Play or Space) for every moment under `loss`: the away time
    and the key alternate so that over the six moments each pair of them comes."""
    offset = ("kill", "term", "suspend").index(loss)
    for m, moment in enumerate(MOMENTS):
        i = 3 * m + offset
        yield moment, AWAY_SECONDS[i % 2], THEN[(i // 2) % 2]


class Window:
    def __init__(self, s, sound, failures):
        self.s, self.sound, self.failures = s, sound, failures

    def open_song(self):
        s = self.s
        s.click(s.wait_showing("table cell", SONG))
        s.wait_showing("label", SONG)
        self.player = s.player()
        self.play_button = s.play_button()
        self.at_rest = self.band_shows()  # what a Stop shows

    def button(self, name):
        return self.s.wait("the " + name + " button",
                           lambda: self.s.find("push button", name, under=self.player), 30)[0]

    def said(self):
        return sh.find_all(self.s.app, lambda a: LOST in (a.name or ""))

    def band_shows(self):
        """What the play button and the clock say: (checked, description, seconds)."""
        play = self.play_button
        return (self.s.band_plays(play), play.description or "", self.s.elapsed())

    def sounding(self, what, seconds=1):
        try:
            self.s.wait(what, lambda: (self.s.elapsed() or 0) >= seconds, 60)
        except AssertionError:
            said = [a.name for a in self.s.find("progress bar")] + \
                [a.name for a in self.s.find("alert")]
            self.failures.append(f"{what}: the band did not play (the screen says {said}, "
                                 f"the play button {self.band_shows()})")
            return False
        return True

    # The moments: each sets up and returns what closes it after the loss.

    def count_in(self):
        s = self.s
        s.click(self.play_button)
        s.wait("the band to start", lambda: s.band_plays(self.play_button), 60)
        # Made (the activity overlay gone): the count-in sounds. While the band is made
        # the window answers nothing, a loss's included.
        s.wait("the band to be made", lambda: not s.find("progress bar"), 60)
        time.sleep(0.3)  # inside the count-in's two bars, not a state to wait for
        return None

    def playing(self):
        self.s.click(self.play_button)
        self.sounding("the band", 2)
        return None

    def paused(self):
        self.playing()
        self.s.click(self.play_button)
        self.s.wait("the band to pause", lambda: self.s.band_paused(self.play_button))
        return None

    def recording(self):
        return sound_moments.record(self.s, self.failures)

    def preview(self):
        _, close = sound_moments.preview(self.s)
        time.sleep(0.5)  # the preview plays, not a state to wait for
        return close

    def key_clicks(self):
        s = self.s
        s.menu(s.wait_showing("push button", "Editor"), ["Down", "Return"])  # Edit
        editor = s.wait_showing("dialog", "Editor")

        def key(name):
            # Its place, each time: the keyboard makes its keys again as they are pressed.
            s.click(s.wait(f"the editor's {name} key",
                           lambda: s.find("push button", name, under=editor))[0])
        key("C")  # a key that clicks
        time.sleep(0.5)  # the clicks' stream runs, not a state to wait for

        def close():
            # The server is back: the next key opens a fresh stream for its click.
            key("D")
            try:
                s.wait("the key clicks' stream on the server", lambda: self.sound.streams(), 10)
            except AssertionError:
                self.failures.append("after the loss, a key opened no stream for its click")
            s.click(s.find("push button", "Done", under=editor)[0])
            s.click(s.wait_showing("menu item", "Don't Save"))
            s.wait_gone("dialog", "Editor")
        return close

    # The loss and what the screen says.

    def judge_band(self, case, loss, lost_at):
        """The band is shown stopped, at 00:00, with the loss said, within the bound."""
        # The words stay a few seconds: each is looked for until both were seen.
        seen, words = {}, set()

        def stopped():
            now = time.monotonic()
            words.update(a.name for a in self.s.find("progress bar"))
            if "said" not in seen and self.said():
                seen["said"] = now
            if "stopped" not in seen and self.band_shows() == self.at_rest:
                seen["stopped"] = now
            return len(seen) == 2
        try:
            self.s.wait("the band shown stopped and the loss said", stopped, 20)
        except AssertionError:
            self.failures.append(
                f"{case}: 20 s after the loss the play button, its description and the "
                f"clock say {self.band_shows()} (at a Stop {self.at_rest}), and the loss was "
                f"{'said' if 'said' in seen else 'not said'} (the screen said {sorted(words)})")
            return
        took = time.monotonic() - lost_at
        print(f"{case}: shown stopped, the loss said, {took:.2f} s after it", flush=True)
        if took > NOTICED_SECONDS[loss] * sh.TIME_SCALE:
            self.failures.append(f"{case}: the loss was shown only {took:.2f} s after it")

    def plays_again(self, case, then):
        s = self.s
        if then == "Space":
            # The title list keeps the keyboard, as after a click on its row.
            s.click(s.wait_showing("table cell", SONG))
            s.wait_showing("label", SONG)
            s.key("space")
        else:
            s.click(self.play_button)
        if not self.sounding(f"{case}, then {then}", 2):
            return
        if self.sound.streams() < 1:
            self.failures.append(f"{case}, then {then}: no stream plays into the server")
        # A pause and a Play go on from where it paused.
        s.click(self.play_button)
        s.wait("the band to pause", lambda: s.band_paused(self.play_button))
        paused_at = s.elapsed() or 0
        s.click(self.play_button)
        if not self.sounding(f"{case}, then {then}, a pause and Play", paused_at + 2):
            return
        s.click(self.button("Stop"))
        s.wait("the band to stop", lambda: not s.band_plays(self.play_button))

    def run(self, loss, moment, away, then):
        case = f"{moment} × {loss} × back after {away:.0f} s × {then}"
        print(case, flush=True)
        before = len(self.failures)
        close = getattr(self, moment)()
        if loss == "kill":
            self.sound.end()
        elif loss == "term":
            self.sound.terminate()
        else:
            self.sound.suspend(True)
        lost_at = time.monotonic()  # the server has ended, or pactl has been answered
        if moment in BAND:
            self.judge_band(case, loss, lost_at)
        elif moment == "preview":
            try:
                # The search polls its preview every 0.4 s.
                self.s.wait("the loss said over the search", self.said,
                            NOTICED_SECONDS[loss] + 0.4)
            except AssertionError:
                self.failures.append(f"{case}: the preview's loss was not said")
        else:
            time.sleep(1.5)  # the loss is seen, not a state to wait for
        time.sleep(max(0.0, away - (time.monotonic() - lost_at)))
        if loss == "suspend":
            self.sound.suspend(False)
        else:
            self.sound.start_again()
        if close:
            close()
        try:
            self.plays_again(case, then)
        except AssertionError as why:
            self.failures.append(f"{case}, then {then}: {why}")
            self.s.click(self.button("Stop"))
        for failure in self.failures[before:]:
            print("FAIL", failure, flush=True)


def main():
    if len(sys.argv) < 4 or sys.argv[3] not in ("kill", "term", "suspend"):
        print(__doc__)
        return 2
    loss = sys.argv[3]
    failures = []
    with sound_server.NullSound() as sound, \
            sh.Screen(sys.argv[1], cli=sys.argv[2], env=sound.env, prepare=prepare) as s:
        s.get_started()
        w = Window(s, sound, failures)
        w.open_song()
        for moment, away, then in rows(loss):
            if moment in sys.argv[4:] or not sys.argv[4:]:
                w.run(loss, moment, away, then)
        if failures:
            s.log.flush()
            with open(s.log.name, errors="replace") as log:
                print("zorvi-pro's output:\n" + log.read()[-3000:], file=sys.stderr)
    return sh.report(failures, "the window showed every loss of the sound output as a stop, "
                               "said it, and played at the next Play")


if __name__ == "__main__":
    sh.run(main)
