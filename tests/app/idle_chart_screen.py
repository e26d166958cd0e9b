#!/usr/bin/env python3
"""An idle window stays idle, through the screen: every built-in song shown in turn (the
song screen's paging key, as a page-turner sends it), and once the screen has settled
the program uses no processor time to speak of and the screen does not change for a
second. A chart whose fit and scroll bar triggered each other kept the main thread busy.

Then the band plays on a private sound server (sound_server.py) and is stopped: once the
output has had its idle time to rest, the window again takes no processor time and wakes
up no more often than before the play (a running output stream woke it about 120 times a
second, silent or not).

usage: idle_chart_screen.py ZORVI-PRO ZORVI
"""
import contextlib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_harness as sh  # noqa: E402
import sound_server  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# Processor time allowed in the quiet second: the accessibility bus's own calls and a
# timer or two, not a layout loop (which takes most of a core).
MOST_CPU_SECONDS = 0.05
# The output's idle time before it rests (audio::AudioKit::kRestAfterMs), and a margin.
REST_SECONDS = 3.0 + 1.0
# Wake-ups a second allowed above those of the window before any play: the bus's calls,
# not an output stream's hundred.
MOST_MORE_WAKEUPS = 20
# The longest the window may take to answer one accessibility call meanwhile: this, or
# on a loaded machine this many times its slowest answer to the same call before the play.
MOST_ANSWER_SECONDS = 0.4
TIMES_THE_REST = 5


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def switches(pid):
    """Context switches of every thread of the process so far, by thread."""
    counts = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as status:
                counts[tid] = sum(int(line.split()[1]) for line in status
                                  if "ctxt_switches:" in line)
        except OSError:
            pass  # a thread that ended meanwhile
    return counts


def wakeups_per_second(pid, seconds=2.0):
    """How often the process's threads woke up in the next `seconds`."""
    before = switches(pid)
    time.sleep(seconds)  # a measurement over this span, not a wait for a state
    after = switches(pid)
    return sum(count - before.get(tid, 0) for tid, count in after.items()) / seconds


def slowest_answer(node, seconds):
    """The longest one accessibility call to the window took over `seconds`."""
    slowest, end = 0.0, time.monotonic() + seconds
    while time.monotonic() < end:
        asked = time.monotonic()
        node.childCount  # one call answered by the program's main thread
        slowest = max(slowest, time.monotonic() - asked)
        time.sleep(0.02)
    return slowest


def main():
    failures = []
    with contextlib.ExitStack() as stack:
        try:
            sound = stack.enter_context(sound_server.NullSound())
        except sh.Skip as why:
            print(f"no play and Stop: {why}", flush=True)  # the charts are checked all the same
            sound = None
        s = stack.enter_context(sh.Screen(sys.argv[1], cli=sys.argv[2],
                                          env=sound.env if sound else None))
        titles = s.zorvi("list").splitlines()
        s.get_started()
        pid = s.children[-1].pid
        s.wait("the first song", lambda: s.shown_song() == titles[0])
        s.keyboard_to_song_screen()
        song = s.wait_showing("filler", "Song")
        for index, title in enumerate(titles):
            if index:
                s.key("Right")
                s.wait(f"the song screen to show {title}", lambda: s.shown_song() == title)
            box = s.box(song)
            settled = s.settled(box, seconds=20, quiet=0.5)
            before = cpu_seconds(pid)
            time.sleep(1.0)
            used = cpu_seconds(pid) - before
            after = s.grab(box)
            found = []
            if used > MOST_CPU_SECONDS * sh.TIME_SCALE:
                found.append(f"{title}: {used:.2f} s of processor time in a quiet second")
            if after != settled:
                found.append(f"{title}: the screen changed a second after it settled "
                             f"({settled.differing(after)} pixels)")
            for failure in found:
                print("found:", failure, flush=True)  # seen even if a later song hangs
            failures += found
        if sound is None:
            return sh.report(failures, f"all {len(titles)} songs leave the window idle")

        player = s.player()
        at_rest = slowest_answer(player, 1.0)
        before_play = wakeups_per_second(pid)
        s.click(s.find("push button", "Play", under=player)[0])
        s.wait("the band to play", lambda: (s.elapsed() or 0) >= 1, 90)
        s.click(s.find("push button", "Stop", under=player)[0])
        s.wait("the band to stop", lambda: not s.band_plays())
        # Through the rest the window answers at once: a stream that stops by playing
        # out its buffers holds the main thread for the device's whole latency.
        slowest = slowest_answer(player, REST_SECONDS)
        allowed = max(MOST_ANSWER_SECONDS * sh.TIME_SCALE, TIMES_THE_REST * at_rest)
        print(f"slowest answer of the window while the output went to rest: "
              f"{slowest * 1000:.0f} ms ({at_rest * 1000:.0f} ms before the play, "
              f"{allowed * 1000:.0f} ms allowed)", flush=True)
        if slowest > allowed:
            failures.append(f"the window did not answer for {slowest:.2f} s as the output "
                            "went to rest")
        before = cpu_seconds(pid)
        time.sleep(1.0)
        used = cpu_seconds(pid) - before
        after_stop = wakeups_per_second(pid)
        print(f"wake-ups a second: {before_play:.0f} before the play, "
              f"{after_stop:.0f} at rest after Stop", flush=True)
        if used > MOST_CPU_SECONDS * sh.TIME_SCALE:
            failures.append(f"after play and Stop: {used:.2f} s of processor time in a quiet "
                            "second")
        if after_stop > before_play + MOST_MORE_WAKEUPS:
            failures.append(f"after play and Stop the window wakes up {after_stop:.0f} times a "
                            f"second ({before_play:.0f} before the play)")
    return sh.report(failures, f"all {len(titles)} songs, and a play and Stop, leave the "
                               "window idle")


if __name__ == "__main__":
    sh.run(main)
